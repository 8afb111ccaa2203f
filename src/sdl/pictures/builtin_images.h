// The program's own pictures, compiled into the executable.
#pragma once

#include "base/elements.h"
#include "sdl/pictures/picture_decoder.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {

// The file of one of the built-in pictures as it is embedded; empty for
// None.
PictureBytes builtin_bytes(BuiltinImage image);

// One of the built-in pictures at its own size (ARGB8888); null only if the
// embedded bytes are broken, which a build would already have shown.
SurfacePtr decode_builtin(BuiltinImage image);
SurfacePtr decode_icon();

}  // namespace tramberla::sdl
