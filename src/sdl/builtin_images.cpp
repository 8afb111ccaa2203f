/*
 * Turns image bytes linked into the executable into SDL surfaces. Each built-in picture and the
 * icon go through one decode step, which reads the bytes with SDL_image and converts the result to
 * the program's pixel format.
 */
#include "sdl/builtin_images.h"

#include <SDL_image.h>

#include <cstddef>

namespace tramberla::embedded {
extern const unsigned char kSplash[], kCornerLeft[], kCornerRight[], kRedBack[], kPortrait[], kIcon[];
extern const std::size_t kSplash_size, kCornerLeft_size, kCornerRight_size, kRedBack_size, kPortrait_size, kIcon_size;
}  // namespace tramberla::embedded

namespace tramberla::sdl {
namespace {

// IMG_Load_RW with 1 frees the stream whether decoding works or not. The decoded surface lives
// only until the conversion has copied it.
SurfacePtr decode(const unsigned char* bytes, std::size_t size) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) return nullptr;
  SurfacePtr raw(IMG_Load_RW(rw, 1));
  if (!raw) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), kPixelFormat, 0));
}

}  // namespace

SurfacePtr decode_builtin(BuiltinImage image) {
  using namespace tramberla::embedded;
  switch (image) {
    case BuiltinImage::Splash:
      return decode(kSplash, kSplash_size);
    case BuiltinImage::CornerLeft:
      return decode(kCornerLeft, kCornerLeft_size);
    case BuiltinImage::CornerRight:
      return decode(kCornerRight, kCornerRight_size);
    case BuiltinImage::RedBack:
      return decode(kRedBack, kRedBack_size);
    case BuiltinImage::Portrait:
      return decode(kPortrait, kPortrait_size);
    case BuiltinImage::None:
      break;
  }
  // None, or any value not listed above, yields null.
  return nullptr;
}

SurfacePtr decode_icon() { return decode(tramberla::embedded::kIcon, tramberla::embedded::kIcon_size); }

}  // namespace tramberla::sdl
