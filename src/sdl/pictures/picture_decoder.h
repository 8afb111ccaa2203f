// Pictures decoded and made into what the screen shows. A picture is
// decoded whole (SDL_image, on every system alike, so that the Windows and
// the Linux builds show the same pixels) and stretched once to the size it
// is shown at; the whole picture is freed at once, so that only what the
// screen needs stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {

// The picture's bytes, as they are in its file.
using PictureBytes = std::string_view;

// What a JPEG's or a PNG's header says, read without decoding anything.
struct PictureHeader {
  long long width = 0, height = 0;
  // A JPEG's data runs on to its end marker (a PNG's decoder tells itself).
  bool whole = true;
};

// The header of a JPEG or PNG picture; nullopt for anything else, which no
// decoder is given: a picture's size must be known before it is decoded.
std::optional<PictureHeader> read_header(PictureBytes bytes);

// No screen shows more than this on a side, nor more points in all (an 8K
// screen has 33 million); a picture beyond either would take gigabytes to
// decode only to be shrunk.
inline constexpr long long kMostPictureSide = 16384;
inline constexpr long long kMostPicturePoints = 64LL << 20;

// Why these bytes are not decoded, as the report gives it after the file's
// name; empty when they may be.
std::string refusal(PictureBytes bytes);

// The picture at its own size (ARGB8888); null if the bytes do not decode
// or are refused.
SurfacePtr decode_whole(PictureBytes bytes);

// The picture at exactly width x height (ARGB8888, aspect not kept); null if
// the bytes do not decode.
SurfacePtr decode_to_size(PictureBytes bytes, int width, int height);

}  // namespace tramberla::sdl
