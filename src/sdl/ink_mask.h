// Captions kept as how much of each pixel their letters cover, one byte a
// pixel, and laid on the screen in their colour through a few rows of
// texture at a time. A caption as a texture of its own takes four bytes a
// pixel: at 3840x2160 the rules alone would keep 12 MB.
#pragma once

#include <cstdint>
#include <vector>

#include "base/elements.h"
#include "sdl/sdl_handles.h"

namespace tramberla::sdl {

class InkMask {
 public:
  InkMask(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t bytes() const { return cover_.size(); }
  uint8_t at(int x, int y) const { return cover_[static_cast<std::size_t>(y) * width_ + x]; }
  const uint8_t* row(int y) const { return cover_.data() + static_cast<std::size_t>(y) * width_; }

  // Lays text rendered by SDL_ttf's shaded renderer (one byte a pixel, the
  // byte being the letters' cover) with its top left corner at x, y; what
  // falls outside is cut off.
  void place(const SDL_Surface* shaded, int x, int y);

 private:
  int width_, height_;
  std::vector<uint8_t> cover_;
};

// Draws masks in their colour, through one streaming texture of a few rows
// that each band of the mask is copied into in turn.
class InkBrush {
 public:
  explicit InkBrush(SDL_Renderer* renderer) : renderer_(renderer) {}

  void draw(const InkMask& mask, Rgb ink, const SDL_Rect& at);
  // The band goes too: the renderer's textures were lost.
  void reset() { band_.reset(); }

 private:
  SDL_Renderer* renderer_;
  TexturePtr band_;
  int band_width_ = 0;
};

}  // namespace tramberla::sdl
