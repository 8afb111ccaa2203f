// The program's own pictures, compiled into the executable.
#pragma once

#include "base/elements.h"
#include "sdl/sdl_handles.h"

namespace tramberla::sdl {

// Decodes one of the built-in pictures (ARGB8888); null only if the
// embedded bytes are broken, which a build would already have shown.
SurfacePtr decode_builtin(BuiltinImage image);
SurfacePtr decode_icon();

}  // namespace tramberla::sdl
