/*
 * Keeps a caption's cover per row as one stretch from its first to its last inked pixel, and draws
 * it through a small streaming texture. place() merges a new one-byte-a-pixel surface into the
 * rows laid before and packs every row's stretch into one shared byte vector. InkBrush::draw()
 * walks the mask in bands of up to 32 rows, and its texture is made again only when a band needs
 * it wider.
 */
#include "sdl/text/ink_mask.h"

#include <algorithm>
#include <cstring>

namespace tramberla::sdl {
namespace {

// Rows copied and drawn at a time: small enough that the band costs little
// even at the width of a 4K screen.
constexpr int kBandRows = 32;

}  // namespace

// Negative sizes become 0, and every row starts with no stretch.
InkMask::InkMask(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), rows_(static_cast<std::size_t>(height_)) {}

// y must be within 0 to height - 1; it is not checked.
InkMask::Span InkMask::span(int y) const {
  const Row& r = rows_[static_cast<std::size_t>(y)];
  return {r.left, r.count, cover_.data() + r.start};
}

uint8_t InkMask::at(int x, int y) const {
  const Span s = span(y);
  // Columns outside the row's stretch read as 0.
  return x >= s.left && x < s.left + s.count ? s.cover[x - s.left] : 0;
}

void InkMask::place(const SDL_Surface* shaded, int x, int y) {
  // Any surface that is not one byte a pixel is ignored.
  if (!shaded || shaded->format->BytesPerPixel != 1) return;
  // With x = -5, a surface 20 wide and a mask 10 wide, columns 0 to 9 are filled from surface
  // column 5 on.
  const int left = std::max(x, 0), right = std::min(x + shaded->w, width_);
  const int top = std::max(y, 0), bottom = std::min(y + shaded->h, height_);
  if (left >= right || top >= bottom) return;
  std::vector<uint8_t> cover;
  // The rows are rebuilt in new vectors because span() still reads the old ones inside the loop.
  std::vector<Row> rows(rows_.size());
  const auto* source = static_cast<const uint8_t*>(shaded->pixels);
  std::vector<uint8_t> line(static_cast<std::size_t>(width_));
  for (int row = 0; row < height_; ++row) {
    // The row as laid so far, with the text over it.
    std::fill(line.begin(), line.end(), 0);
    const Span before = span(row);
    std::copy_n(before.cover, before.count, line.begin() + before.left);
    if (row >= top && row < bottom) {
      const uint8_t* from = source + static_cast<std::size_t>(row - y) * shaded->pitch + (left - x);
      // Where texts overlap, the stronger cover wins.
      for (int c = left; c < right; ++c) line[c] = std::max(line[c], from[c - left]);
    }
    const auto first = std::find_if(line.begin(), line.end(), [](uint8_t v) { return v != 0; });
    // A row with no ink keeps the empty default stretch.
    if (first == line.end()) continue;
    const auto last = std::find_if(line.rbegin(), line.rend(), [](uint8_t v) { return v != 0; }).base();
    rows[row] = {cover.size(), static_cast<int>(first - line.begin()), static_cast<int>(last - first)};
    cover.insert(cover.end(), first, last);
  }
  rows_ = std::move(rows);
  cover_ = std::move(cover);
  cover_.shrink_to_fit();
}

void InkBrush::draw(const InkMask& mask, Rgb ink, const SDL_Rect& at) {
  const int height = std::min(mask.height(), at.h);
  if (std::min(mask.width(), at.w) <= 0 || height <= 0) return;
  // The ink as 0xRRGGBB; each pixel's alpha is added from its cover.
  const Uint32 colour = Uint32{ink.r} << 16 | Uint32{ink.g} << 8 | Uint32{ink.b};
  for (int top = 0; top < height; top += kBandRows) {
    const int rows = std::min(kBandRows, height - top);
    // Only the band's inked columns are copied and drawn; a band without
    // ink (between lines, below the text) not at all.
    int left = at.w, right = 0;
    // The band's left and right are the outermost stretch edges of its rows, the right cut at the
    // target width.
    for (int y = top; y < top + rows; ++y) {
      const InkMask::Span s = mask.span(y);
      if (s.count == 0) continue;
      left = std::min(left, s.left);
      right = std::max(right, std::min(s.left + s.count, at.w));
    }
    if (left >= right) continue;
    const int width = right - left;
    // The texture is always kBandRows tall; the last band locks and copies only its own rows.
    if (!band_ || band_width_ < width) {
      band_.reset(SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, width, kBandRows));
      band_width_ = band_ ? width : 0;
      // When no texture can be made, nothing more of the mask is drawn.
      if (!band_) return;
      SDL_SetTextureBlendMode(band_.get(), SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect part{0, 0, width, rows};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(band_.get(), &part, &pixels, &pitch) != 0) return;
    for (int y = 0; y < rows; ++y) {
      auto* out = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitch);
      // Columns outside this row's stretch keep alpha 0.
      std::fill(out, out + width, colour);
      const InkMask::Span s = mask.span(top + y);
      const int from = std::max(s.left, left), to = std::min(s.left + s.count, right);
      for (int x = from; x < to; ++x) out[x - left] = Uint32{s.cover[x - s.left]} << 24 | colour;
    }
    SDL_UnlockTexture(band_.get());
    const SDL_Rect onto{at.x + left, at.y + top, width, rows};
    SDL_RenderCopy(renderer_, band_.get(), &part, &onto);
  }
}

}  // namespace tramberla::sdl
