/*
 * Decodes picture files through SDL_image into one pixel format and caches each surface by path,
 * and built-in pictures by their enum. load() stops at an unreadable file, while surface() returns
 * null for one.
 */
#include "sdl/sdl_pictures.h"

#include <SDL_image.h>

#include "base/fatal_error.h"
#include "platform/posix_files.h"
#include "sdl/builtin_images.h"

namespace tramberla::sdl {
namespace {

SurfacePtr decode_file(const std::string& path) {
  SurfacePtr raw(IMG_Load(path.c_str()));
  if (!raw) return nullptr;
  // The undecoded surface is freed on return; a failed conversion gives null, like a failed
  // decode.
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), kPixelFormat, 0));
}

}  // namespace

void SdlPictures::load(const std::string& path) {
  // Already decoded: the readability check is skipped too.
  if (files_.count(path)) return;
  check_picture_readable(path);
  SurfacePtr s = decode_file(path);
  if (!s) fail_picture(path, "il file non contiene un'immagine leggibile");
  files_.emplace(path, std::move(s));
}

SDL_Surface* SdlPictures::surface(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return it->second.get();
  SurfacePtr s = decode_file(path);
  if (!s) return nullptr;
  return files_.emplace(path, std::move(s)).first->second.get();
}

SDL_Surface* SdlPictures::builtin(BuiltinImage image) {
  auto it = builtins_.find(image);
  if (it != builtins_.end()) return it->second.get();
  // Each cache miss counts, including a second decoding after forget_builtin().
  ++builtins_decoded_;
  return builtins_.emplace(image, decode_builtin(image)).first->second.get();
}

}  // namespace tramberla::sdl
