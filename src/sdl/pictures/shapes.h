// Pictures the front end paints itself: rounded card frames, and pictures
// stretched to the size they are shown at.
#pragma once

#include "base/elements.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {

// Corner radius of a card frame for its pixel size: about a tenth of the
// shorter side, like the frame around a playing card.
int corner_radius(int width, int height);

// A rounded rectangle with smooth corners on a transparent surface: filled
// with `fill` inside a one-pixel black rim, or (outline only) a rim of
// `line` colour, `line_px` wide.
SurfacePtr paint_round_rect(int width, int height, bool filled, Rgb fill, Rgb line, int line_px);
// The same with the corners' radius given.
SurfacePtr paint_round_rect(int width, int height, int radius, bool filled, Rgb fill, Rgb line, int line_px);
// How far in from each side a frame's corners and rim reach: a frame of
// twice that plus one pixel has the same corners and straight sides as
// every larger frame of the same radius and rim.
int frame_margin(int radius, bool filled, int line_px);

// The picture stretched to width x height (aspect not kept), filtered so
// that a large picture shown small stays smooth.
SurfacePtr stretch(SDL_Surface* source, int width, int height);

}  // namespace tramberla::sdl
