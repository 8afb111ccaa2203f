// Decodes the picture files of the data tree and the built-in pictures, and
// keeps each decoded once for drawing.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "base/elements.h"
#include "base/platform.h"
#include "sdl/sdl_handles.h"

namespace tramberla::sdl {

class SdlPictures : public PictureLoader {
 public:
  // Throws FatalError naming the file when it cannot be decoded.
  void load(const std::string& path) override;

  // The decoded picture (ARGB8888), loading it if needed; null if it cannot
  // be read (load() is where that stops the game).
  SDL_Surface* surface(const std::string& path);
  SDL_Surface* builtin(BuiltinImage image);
  // The built-in pictures are large: the renderer lets a decoded one go
  // once it has stretched it, and keeps the stretched one.
  void forget_builtin(BuiltinImage image) { builtins_.erase(image); }
  // How many times a built-in picture was decoded so far.
  std::size_t builtins_decoded() const { return builtins_decoded_; }

 private:
  std::map<std::string, SurfacePtr> files_;
  std::map<BuiltinImage, SurfacePtr> builtins_;
  std::size_t builtins_decoded_ = 0;
};

}  // namespace tramberla::sdl
