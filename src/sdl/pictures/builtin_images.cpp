/*
 * Maps each built-in picture to its embedded bytes and size, declared in tramberla::embedded, and
 * decodes them through decode_whole; the icon has its own function, decode_icon.
 */
#include "sdl/pictures/builtin_images.h"

#include <cstddef>

namespace tramberla::embedded {
extern const unsigned char kSplash[], kCornerLeft[], kCornerRight[], kRedBack[], kPortrait[], kIcon[];
extern const std::size_t kSplash_size, kCornerLeft_size, kCornerRight_size, kRedBack_size, kPortrait_size, kIcon_size;
}  // namespace tramberla::embedded

namespace tramberla::sdl {
namespace {

// Views the unsigned byte array as chars so it fits PictureBytes, a string_view, without copying
// the bytes.
PictureBytes bytes_of(const unsigned char* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

PictureBytes builtin_bytes(BuiltinImage image) {
  using namespace tramberla::embedded;
  switch (image) {
    case BuiltinImage::Splash:
      return bytes_of(kSplash, kSplash_size);
    case BuiltinImage::CornerLeft:
      return bytes_of(kCornerLeft, kCornerLeft_size);
    case BuiltinImage::CornerRight:
      return bytes_of(kCornerRight, kCornerRight_size);
    case BuiltinImage::RedBack:
      return bytes_of(kRedBack, kRedBack_size);
    case BuiltinImage::Portrait:
      return bytes_of(kPortrait, kPortrait_size);
    case BuiltinImage::None:
      break;
  }
  // None, and any value outside the listed cases, give an empty view, which decode_whole turns
  // into null.
  return {};
}

SurfacePtr decode_builtin(BuiltinImage image) { return decode_whole(builtin_bytes(image)); }

SurfacePtr decode_icon() { return decode_whole(bytes_of(tramberla::embedded::kIcon, tramberla::embedded::kIcon_size)); }

}  // namespace tramberla::sdl
