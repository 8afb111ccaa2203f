/*
 * Paints card shapes and resizes pictures onto new 32-bit surfaces. Rounded rectangles are drawn
 * per pixel from a signed distance to the rounded outline, which is turned into a one-pixel-wide
 * coverage ramp so the corners come out smooth. That coverage sets the alpha, and for filled
 * shapes it also sets the mix of fill and black rim. Stretching first halves the picture
 * repeatedly, then does one linear resize to the exact target size.
 */
#include "sdl/pictures/shapes.h"

#include <algorithm>
#include <cmath>

namespace tramberla::sdl {
namespace {

// Signed distance from a point to a rounded rectangle centred at the
// origin with half-sizes hx, hy: negative inside.
float rounded_distance(float px, float py, float hx, float hy, float r) {
  // Per axis, how far the point lies beyond the inner rectangle whose corners are the arc centres;
  // negative means inside it on that axis.
  const float qx = std::fabs(px) - (hx - r);
  const float qy = std::fabs(py) - (hy - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // Example with hx=hy=10 and r=2: point (10,10) gives qx=qy=2, so sqrt(8)-2 ≈ 0.83 outside; point
  // (0,0) gives qx=qy=-8, so -8-2 = -10 inside.
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A pixel whose centre lies on the edge is half covered; distance -0.5 gives 1, +0.5 gives 0,
// linear between.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Uint32 argb(float a, float r, float g, float b) {
  auto byte = [](float v) { return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
  // Alpha arrives in 0..1 and is scaled, while the colour channels are already 0..255.
  return byte(a * 255) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

// Examples: 100x140 gives 10; 15x15 gives max(2, 1) = 2.
int corner_radius(int width, int height) { return std::max(2, std::min(width, height) / 10); }

SurfacePtr paint_round_rect(int width, int height, bool filled, Rgb fill, Rgb line, int line_px) {
  return paint_round_rect(width, height, corner_radius(width, height), filled, fill, line, line_px);
}

// Example: radius 10 with an outline 3 px wide gives 10+3+2 = 15.
int frame_margin(int radius, bool filled, int line_px) { return radius + (filled ? 1 : std::max(line_px, 1)) + 2; }

SurfacePtr paint_round_rect(int width, int height, int radius, bool filled, Rgb fill, Rgb line, int line_px) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, kPixelFormat));
  if (!s) return nullptr;
  const float hx = static_cast<float>(width) / 2, hy = static_cast<float>(height) / 2;
  const float r = static_cast<float>(radius);
  const float rim = filled ? 1.0f : static_cast<float>(std::max(line_px, 1));
  const Rgb edge = filled ? colors::kBlack : line;
  auto* pixels = static_cast<Uint32*>(s->pixels);
  // Pitch is in bytes, so dividing by 4 gives Uint32 pixels per row.
  const int pitch = s->pitch / 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel centres, measured from the rectangle's centre.
      const float px = static_cast<float>(x) + 0.5f - hx, py = static_cast<float>(y) + 0.5f - hy;
      const float d = rounded_distance(px, py, hx, hy, r);
      const float outer = coverage(d);
      const float inner = coverage(d + rim);  // inside the rim
      float a, cr, cg, cb;
      if (filled) {
        // Fill inside, black rim outside it; colours mixed by how much of
        // the pixel is fill.
        const float t = outer > 0 ? inner / outer : 0;
        a = outer;
        cr = fill.r * t + edge.r * (1 - t);
        cg = fill.g * t + edge.g * (1 - t);
        cb = fill.b * t + edge.b * (1 - t);
      } else {
        // Outline only: the ring between the outer edge and the edge lying rim pixels further in.
        a = outer - inner;
        cr = edge.r, cg = edge.g, cb = edge.b;
      }
      pixels[y * pitch + x] = argb(a, cr, cg, cb);
    }
  }
  return s;
}

SurfacePtr stretch(SDL_Surface* source, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Halve first while the picture is more than twice the target: a single
  // bilinear step would skip pixels and shimmer.
  SurfacePtr owned;
  SDL_Surface* cur = source;
  // Example: 1000x100 shown at 100x100 halves the width only, 1000 to 500 to 250 to 125, then
  // stretches linearly. hw and hh never drop below the target size. If a halving fails, the loop
  // carries on from the last good picture.
  while (cur->w > 2 * width || cur->h > 2 * height) {
    const int hw = std::max(width, cur->w / 2), hh = std::max(height, cur->h / 2);
    SurfacePtr half(SDL_CreateRGBSurfaceWithFormat(0, hw, hh, 32, kPixelFormat));
    if (!half || SDL_SoftStretchLinear(cur, nullptr, half.get(), nullptr) != 0) break;
    owned = std::move(half);
    cur = owned.get();
  }
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat));
  if (!out) return nullptr;
  // Same size: a plain copy. Blend mode none makes alpha get copied rather than blended.
  if (cur->w == width && cur->h == height) {
    SDL_SetSurfaceBlendMode(cur, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(cur, nullptr, out.get(), nullptr);
  } else if (SDL_SoftStretchLinear(cur, nullptr, out.get(), nullptr) != 0) {
    SDL_SetSurfaceBlendMode(cur, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(cur, nullptr, out.get(), nullptr);
  }
  return out;
}

}  // namespace tramberla::sdl
