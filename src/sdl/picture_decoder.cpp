/*
 * Decodes file bytes with SDL_image into a kPixelFormat surface, converting only when needed;
 * decode_to_size then stretches that surface unless it already has the requested size.
 */
#include "sdl/picture_decoder.h"

#include <SDL_image.h>

#include <climits>
#include <cstddef>

#include "sdl/shapes.h"

namespace tramberla::sdl {

SurfacePtr decode_whole(PictureBytes bytes) {
  // The size is passed to SDL as an int, so spans beyond INT_MAX are refused.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SurfacePtr raw(IMG_Load_RW(rw, 1));
  if (!raw || raw->format->format == kPixelFormat) return raw;
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), kPixelFormat, 0));
}

SurfacePtr decode_to_size(PictureBytes bytes, int width, int height) {
  SurfacePtr whole = decode_whole(bytes);
  if (!whole || (whole->w == width && whole->h == height)) return whole;
  return stretch(whole.get(), width, height);
}

}  // namespace tramberla::sdl
