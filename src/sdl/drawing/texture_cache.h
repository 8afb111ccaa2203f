// Textures of everything drawn (and, for captions, the cover of their
// letters), made once and kept for when they are shown again. A key names
// what is drawn (a label and its size, a picture file and its size, a
// frame's look); a slot's version says which state of it the texture
// shows, so a changed label replaces its old texture instead of leaving it
// behind. What recent frames did not draw is kept up to a budget, the least
// recently drawn dropped first: the start screen comes back at the end of
// every game without painting anything again, while a picture shown once
// (the splash) makes room as soon as a frame leaves it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "sdl/system/sdl_handles.h"
#include "sdl/text/ink_mask.h"

namespace tramberla::sdl {

class TextureCache {
 public:
  // `spare_bytes`: how much of what the last frame did not draw may stay.
  TextureCache(SDL_Renderer* renderer, std::size_t spare_bytes) : renderer_(renderer), spare_budget_(spare_bytes) {}

  // The texture for the key, painted by `paint` the first time and whenever
  // `version` differs from the one it was painted for; null when painting
  // fails.
  SDL_Texture* get(const std::string& key, const std::string& version, bool blend,
                   const std::function<SurfacePtr()>& paint);
  SDL_Texture* get(const std::string& key, bool blend, const std::function<SurfacePtr()>& paint) {
    return get(key, {}, blend, paint);
  }
  // The same for a caption's mask.
  const InkMask* mask(const std::string& key, const std::string& version, const std::function<InkMask()>& paint);
  // The key's texture goes with the first frame that does not draw it,
  // whatever its size: a picture shown once.
  void drop_when_hidden(const std::string& key);
  void end_frame();
  void clear() { entries_.clear(); }

  std::size_t size() const { return entries_.size(); }
  // How many textures were painted so far.
  std::size_t painted() const { return painted_; }
  // Pixel bytes of the textures the last frame did not draw, and of all.
  std::size_t spare_bytes() const;
  std::size_t bytes() const;

 private:
  struct Entry {
    TexturePtr texture;
    std::unique_ptr<InkMask> mask;
    std::string version;
    bool painted = false;  // a failed painting is not tried again either
    std::size_t bytes = 0;
    uint64_t drawn_in = 0;  // the frame that last drew it
    bool while_shown = false;
  };
  // Marks the entry drawn in this frame; empties it for painting (and says
  // so) when it holds another version or nothing yet.
  bool emptied_if_stale(Entry& entry, const std::string& version);

  SDL_Renderer* renderer_;
  std::size_t spare_budget_;
  std::unordered_map<std::string, Entry> entries_;
  uint64_t frame_ = 1;
  std::size_t painted_ = 0;
};

}  // namespace tramberla::sdl
