// Captions kept as how much of each pixel their letters cover, one byte a
// pixel and only between the first and the last inked pixel of each row,
// and laid on the screen in their colour through a few rows of texture at a
// time. A caption as a texture of its own takes four bytes for every pixel
// of its box: at 3840x2160 the rules alone would keep 12 MB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/elements.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {

class InkMask {
 public:
  InkMask(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t bytes() const { return cover_.size() + rows_.size() * sizeof(Row); }

  // Lays text rendered by SDL_ttf's shaded renderer (one byte a pixel, the
  // byte being the letters' cover) with its top left corner at x, y, over
  // whatever was laid before; what falls outside is cut off.
  void place(const SDL_Surface* shaded, int x, int y);

  // A row's inked stretch: `count` bytes of cover from column `left`.
  struct Span {
    int left = 0, count = 0;
    const uint8_t* cover = nullptr;
  };
  Span span(int y) const;
  uint8_t at(int x, int y) const;

 private:
  struct Row {
    std::size_t start = 0;  // into cover_
    int left = 0, count = 0;
  };
  int width_, height_;
  std::vector<Row> rows_;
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
