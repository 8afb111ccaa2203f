// Twips to pixels. Each edge is rounded on its own, so that two elements
// that touch in twips also touch on screen, without a gap or an overlap.
#pragma once

#include <SDL.h>

#include <cmath>

#include "base/elements.h"
#include "window/scaling.h"

namespace tramberla::sdl {

inline int twips_to_px(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

inline SDL_Rect pixel_rect(const ElementTable& t, int id) {
  const Element& e = t.at(id);
  const float left = t.abs_left(id);
  const float top = t.abs_top(id);
  const int x0 = twips_to_px(left), y0 = twips_to_px(top);
  const int x1 = twips_to_px(left + e.width), y1 = twips_to_px(top + e.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The point of the window a pixel stands for, at the pixel's centre.
inline float px_to_twips(int px) { return (static_cast<float>(px) + 0.5f) * kTwipsPerPixel; }

}  // namespace tramberla::sdl
