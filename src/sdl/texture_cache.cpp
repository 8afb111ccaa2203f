/*
 * Each texture stays under its key while every frame asks for it: get paints and stores it on a
 * miss and marks it used, and end_frame drops whatever was unmarked since the last end_frame.
 */
#include "sdl/texture_cache.h"

namespace tramberla::sdl {

SDL_Texture* TextureCache::get(const std::string& key, bool blend, const std::function<SurfacePtr()>& paint) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry entry;
    if (SurfacePtr surface = paint()) {
      entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    ++painted_;
    // A failed paint is kept as a null texture, so the key is not painted again until end_frame
    // drops it.
    it = entries_.emplace(key, std::move(entry)).first;
  }
  it->second.used = true;
  return it->second.texture.get();
}

void TextureCache::end_frame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      // Reset so the entry outlives the next end_frame only if get asks for it again first.
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace tramberla::sdl
