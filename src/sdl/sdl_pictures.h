// Decodes the picture files of the data tree and the built-in pictures, and
// keeps each decoded once for drawing.
#pragma once

#include <map>
#include <string>

#include "platform/platform.h"
#include "sdl/sdl_handles.h"
#include "shell/elements.h"

namespace tramberla::sdl {

class SdlPictures : public PictureLoader {
 public:
  // Throws FatalError naming the file when it cannot be decoded.
  void load(const std::string& path) override;

  // The decoded picture (ARGB8888), loading it if needed; null if it cannot
  // be read (load() is where that stops the game).
  SDL_Surface* surface(const std::string& path);
  SDL_Surface* builtin(BuiltinImage image);
  void forget_builtin(BuiltinImage image) { builtins_.erase(image); }

 private:
  std::map<std::string, SurfacePtr> files_;
  std::map<BuiltinImage, SurfacePtr> builtins_;
};

}  // namespace tramberla::sdl
