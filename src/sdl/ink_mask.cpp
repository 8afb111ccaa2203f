/*
 * Holds a caption as one coverage byte per pixel and draws it through a narrow streaming texture.
 * place copies 8-bit shaded text into the mask, clipped to its bounds. InkBrush::draw then fills
 * the band texture with the ink colour, with each pixel's coverage in the top byte, 32 rows at a
 * time, and copies each band to the screen.
 */
#include "sdl/ink_mask.h"

#include <algorithm>
#include <cstring>

namespace tramberla::sdl {
namespace {

// Rows copied and drawn at a time: small enough that the band costs little
// even at the width of a 4K screen.
constexpr int kBandRows = 32;

}  // namespace

// Negative sizes become zero, giving an empty mask whose coverage starts at zero.
InkMask::InkMask(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cover_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

void InkMask::place(const SDL_Surface* shaded, int x, int y) {
  if (!shaded || shaded->format->BytesPerPixel != 1) return;
  // Text at x = -3, 10 pixels wide, in a mask 100 wide gives left 0 and right 7, and each row is
  // read from source column 3.
  const int left = std::max(x, 0), right = std::min(x + shaded->w, width_);
  const int top = std::max(y, 0), bottom = std::min(y + shaded->h, height_);
  if (left >= right || top >= bottom) return;
  const auto* source = static_cast<const uint8_t*>(shaded->pixels);
  for (int row = top; row < bottom; ++row) {
    std::memcpy(cover_.data() + static_cast<std::size_t>(row) * width_ + left,
                source + static_cast<std::size_t>(row - y) * shaded->pitch + (left - x),
                static_cast<std::size_t>(right - left));
  }
}

void InkBrush::draw(const InkMask& mask, Rgb ink, const SDL_Rect& at) {
  const int width = std::min(mask.width(), at.w), height = std::min(mask.height(), at.h);
  if (width <= 0 || height <= 0) return;
  // The band only grows: a narrower mask reuses the wider texture through a partial rectangle.
  if (!band_ || band_width_ < width) {
    band_.reset(SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, width, kBandRows));
    band_width_ = band_ ? width : 0;
    if (!band_) return;
    SDL_SetTextureBlendMode(band_.get(), SDL_BLENDMODE_BLEND);
  }
  // Coverage goes in the top byte of each pixel below, the ink's red, green and blue in the lower
  // three.
  const Uint32 colour = Uint32{ink.r} << 16 | Uint32{ink.g} << 8 | Uint32{ink.b};
  // A mask 70 rows high is drawn in bands of 32, 32 and 6 rows.
  for (int top = 0; top < height; top += kBandRows) {
    const int rows = std::min(kBandRows, height - top);
    // Rows without ink (between lines, below the text) are skipped.
    bool inked = false;
    for (int y = top; y < top + rows && !inked; ++y) {
      const uint8_t* r = mask.row(y);
      inked = std::any_of(r, r + width, [](uint8_t c) { return c != 0; });
    }
    if (!inked) continue;
    const SDL_Rect part{0, 0, width, rows};
    void* pixels = nullptr;
    int pitch = 0;
    // If the lock fails, the rest of the mask is not drawn.
    if (SDL_LockTexture(band_.get(), &part, &pixels, &pitch) != 0) return;
    for (int y = 0; y < rows; ++y) {
      const uint8_t* cover = mask.row(top + y);
      auto* out = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitch);
      for (int x = 0; x < width; ++x) out[x] = Uint32{cover[x]} << 24 | colour;
    }
    SDL_UnlockTexture(band_.get());
    const SDL_Rect to{at.x, at.y + top, width, rows};
    SDL_RenderCopy(renderer_, band_.get(), &part, &to);
  }
}

}  // namespace tramberla::sdl
