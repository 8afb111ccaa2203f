// Textures of everything drawn, made once and kept while they are used.
// A key names the content (an element's revision, a picture file and its
// size, a frame's colours and size), so a change simply asks for a new key;
// whatever a frame did not use is dropped after it, which keeps memory to
// what is on screen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "sdl/sdl_handles.h"

namespace tramberla::sdl {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The texture for the key, painted by `paint` the first time; null when
  // painting fails.
  SDL_Texture* get(const std::string& key, bool blend, const std::function<SurfacePtr()>& paint);
  void end_frame();
  void clear() { entries_.clear(); }

  std::size_t size() const { return entries_.size(); }
  // How many textures were painted so far.
  std::size_t painted() const { return painted_; }

 private:
  struct Entry {
    TexturePtr texture;
    bool used = false;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t painted_ = 0;
};

}  // namespace tramberla::sdl
