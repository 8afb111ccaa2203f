// Pictures decoded and made into what the screen shows. A picture is
// decoded whole (SDL_image, on every system alike, so that the Windows and
// the Linux builds show the same pixels) and stretched once to the size it
// is shown at; the whole picture is freed at once, so that only what the
// screen needs stays.
#pragma once

#include <string_view>

#include "sdl/sdl_handles.h"

namespace tramberla::sdl {

// The picture's bytes, as they are in its file.
using PictureBytes = std::string_view;

// The picture at its own size (ARGB8888); null if the bytes do not decode.
SurfacePtr decode_whole(PictureBytes bytes);

// The picture at exactly width x height (ARGB8888, aspect not kept); null if
// the bytes do not decode.
SurfacePtr decode_to_size(PictureBytes bytes, int width, int height);

}  // namespace tramberla::sdl
