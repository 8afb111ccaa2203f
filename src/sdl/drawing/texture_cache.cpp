/*
 * Keeps one slot per key, holding a texture or a caption mask that a caller's callback paints on
 * demand, with the version painted and the frame that last asked for it. get and mask create or
 * find the slot and let emptied_if_stale decide whether to paint again. end_frame runs after each
 * frame: it weighs the slots that frame did not ask for against the spare budget, then advances
 * the frame counter.
 */
#include "sdl/drawing/texture_cache.h"

#include <algorithm>
#include <vector>

namespace tramberla::sdl {

bool TextureCache::emptied_if_stale(Entry& entry, const std::string& version) {
  entry.drawn_in = frame_;
  // A slot that was painted for this version is reused, even one whose painting failed and left it
  // empty.
  if (entry.painted && entry.version == version) return false;
  entry.painted = true;
  entry.texture.reset();
  entry.mask.reset();
  entry.bytes = 0;
  entry.version = version;
  ++painted_;
  return true;
}

SDL_Texture* TextureCache::get(const std::string& key, const std::string& version, bool blend,
                               const std::function<SurfacePtr()>& paint) {
  Entry& entry = entries_[key];
  if (emptied_if_stale(entry, version)) {
    if (SurfacePtr surface = paint()) {
      entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture.get(), blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // Estimated at four bytes a pixel: a 1920x1080 surface counts 8,294,400 bytes.
        entry.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
      }
    }
  }
  return entry.texture.get();
}

const InkMask* TextureCache::mask(const std::string& key, const std::string& version,
                                  const std::function<InkMask()>& paint) {
  Entry& entry = entries_[key];
  if (emptied_if_stale(entry, version)) {
    entry.mask = std::make_unique<InkMask>(paint());
    entry.bytes = entry.mask->bytes();
  }
  return entry.mask.get();
}

std::size_t TextureCache::spare_bytes() const {
  std::size_t total = 0;
  for (const auto& [key, entry] : entries_) {
    // Called after end_frame has advanced frame_, so frame_ - 1 is the frame just finished.
    if (entry.drawn_in != frame_ - 1) total += entry.bytes;
  }
  return total;
}

std::size_t TextureCache::bytes() const {
  std::size_t total = 0;
  for (const auto& [key, entry] : entries_) total += entry.bytes;
  return total;
}

void TextureCache::drop_when_hidden(const std::string& key) {
  if (auto it = entries_.find(key); it != entries_.end()) it->second.while_shown = true;
}

void TextureCache::end_frame() {
  // A texture shown once, or one that would fill a quarter of the budget
  // (half a screenful) on its own, goes first; then the least recently
  // drawn.
  const auto big = [this](const Entry& e) { return e.while_shown || e.bytes > spare_budget_ / 4; };
  std::vector<std::unordered_map<std::string, Entry>::iterator> spare;
  std::size_t spare_total = 0;
  bool any_big = false;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->second.drawn_in == frame_) continue;
    spare.push_back(it);
    spare_total += it->second.bytes;
    any_big = any_big || big(it->second);
  }
  // With a budget of 32,000,000 bytes, any slot over 8,000,000 counts as big: a 3840x2160 texture,
  // 33,177,600 bytes, is dropped as soon as a frame leaves it out, even with the rest under
  // budget.
  if (spare_total > spare_budget_ || any_big) {
    std::sort(spare.begin(), spare.end(), [&](const auto& a, const auto& b) {
      if (big(a->second) != big(b->second)) return big(a->second);
      return a->second.drawn_in < b->second.drawn_in;
    });
    for (auto it : spare) {
      // Sorted big first, so eviction stops only once the big ones are gone and the total fits.
      if (spare_total <= spare_budget_ && !big(it->second)) break;
      spare_total -= it->second.bytes;
      entries_.erase(it);
    }
  }
  ++frame_;
}

}  // namespace tramberla::sdl
