#include "sdl/text/text_render.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "sdl/text/caption_fit.h"
#include "window/scaling.h"

namespace tramberla::sdl {
namespace {

constexpr Rgb kGreyText{128, 128, 128};

// The shaded renderer gives one byte a pixel, the letters' cover, whatever
// the colours asked for: the colour is laid on as the caption is drawn.
constexpr SDL_Color kInk{255, 255, 255, 255}, kPaper{0, 0, 0, 0};

// Where the letters of a rendered line lie, in rows from its top: from the
// top of the tall lower-case letters to the bottom of the descenders.
struct InkBand {
  int top = 0, bottom = 0;
  int height() const { return bottom - top; }
};

InkBand ink_band(TTF_Font* font) {
  const int ascent = TTF_FontAscent(font);
  InkBand band{ascent, ascent};
  for (char32_t c : {U'b', U'd', U'f', U'h', U'k', U'l'}) {
    int maxy = 0;
    if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, &maxy, nullptr) == 0) {
      band.top = std::min(band.top, ascent - maxy);
    }
  }
  for (char32_t c : {U'g', U'j', U'p', U'q', U'y'}) {
    int miny = 0;
    if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, &miny, nullptr, nullptr) == 0) {
      band.bottom = std::max(band.bottom, ascent - miny);
    }
  }
  return band;
}

// The box's height in whole pixels as the layout gives it, before each of
// its edges is rounded to the screen: the same for every cell of a column,
// whichever pixel row the cell happens to start on.
int design_height_px(const Element& e, int height) {
  return e.height > 0 ? static_cast<int>(e.height / kTwipsPerPixel) : height;
}

// The caption's own size, unless its letters are taller than the box (the
// fonts follow the screen's width, the boxes its height): then the largest
// size whose letters fit.
int one_line_size(const Element& e, int box_height, FontCache& fonts) {
  const int nominal = font_pixel_size(e.font_size);
  TTF_Font* font = fonts.get(e.face, e.bold, e.italic, nominal);
  if (!font) return nominal;
  const int band = ink_band(font).height();
  if (band <= box_height) return nominal;
  int size = std::max(1, nominal * box_height / std::max(band, 1));
  while (size > 1) {
    font = fonts.get(e.face, e.bold, e.italic, size);
    if (!font || ink_band(font).height() <= box_height) break;
    --size;
  }
  return size;
}

// One line, centred while it fits, else cut at the box's edge with an
// ellipsis. It starts at the top of the box; a line taller than the box
// moves up into its own empty rows above the letters, so that the
// descenders stay inside.
void paint_one_line(const Element& e, int width, int height, FontCache& fonts, InkMask& target) {
  const int box_height = std::min(height, design_height_px(e, height));
  TTF_Font* font = fonts.get(e.face, e.bold, e.italic, one_line_size(e, box_height, fonts));
  if (!font) return;
  const std::string_view seen = visible_beginning(e.caption, width);
  const bool more_follows = seen.size() < e.caption.size();
  std::string line(seen);
  std::replace(line.begin(), line.end(), '\n', ' ');
  auto width_of = [font](std::string_view piece) {
    int w = 0;
    return TTF_SizeUTF8(font, std::string(piece).c_str(), &w, nullptr) == 0 ? w : 0;
  };
  // A cut caption stands a little off the box's edges, so that the ellipsis
  // does not look glued to the border.
  const int room = std::max(1, TTF_FontHeight(font) / 12);
  const std::string shown =
      !more_follows && width_of(line) <= width ? line : cut_to_width(line, width - 2 * room, width_of, more_follows);
  if (shown.empty()) return;
  SurfacePtr text(TTF_RenderUTF8_Shaded(font, shown.c_str(), kInk, kPaper));
  if (!text) return;
  int y = 0;
  if (TTF_FontHeight(font) > box_height) {
    const InkBand band = ink_band(font);
    y = std::max(-band.top, std::min(0, box_height - band.bottom));
  }
  target.place(text.get(), (width - text->w) / 2, y);
}

// Wrapped at word boundaries to the width. Fonts grow with the screen's
// width, boxes with its height: on a wide screen a long text would lose its
// last lines, so it gets the largest size, down to half its own, at which
// it fits.
void paint_wrapped(const Element& e, int width, int height, FontCache& fonts, InkMask& target) {
  const int nominal = font_pixel_size(e.font_size);
  // No more lines than the box holds at half the size: the rest is never
  // seen.
  const int most_lines = std::max(1, height / std::max(1, nominal / 2));
  const std::string caption(visible_beginning(e.caption, width, most_lines));
  // The sizes tried on the way are not kept, nor their glyphs.
  auto render = [&](int size) -> SurfacePtr {
    FontPtr once = size == nominal ? nullptr : fonts.get_once(e.face, e.bold, e.italic, size);
    TTF_Font* font = once ? once.get() : fonts.get(e.face, e.bold, e.italic, size);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    return SurfacePtr(
        TTF_RenderUTF8_Shaded_Wrapped(font, caption.c_str(), kInk, kPaper, static_cast<Uint32>(std::max(width, 1))));
  };
  SurfacePtr text = render(nominal);
  if (text && text->h > height) {
    // The smallest size it may take; when even that does not fit, it is cut
    // below. Otherwise, as the height grows with the size, halving finds
    // the largest that fits.
    int lo = std::max(1, nominal / 2), hi = nominal - 1;
    text = render(lo);
    while (text && text->h <= height && lo < hi) {
      const int mid = (lo + hi + 1) / 2;
      SurfacePtr tried = render(mid);
      if (tried && tried->h <= height) {
        lo = mid;
        text = std::move(tried);
      } else {
        hi = mid - 1;
      }
    }
  }
  if (!text) return;
  target.place(text.get(), (width - text->w) / 2, 0);
}

}  // namespace

// A disabled label shows its caption greyed, as the answers of the exit
// panel do during the farewell.
Rgb caption_ink(const Element& e) { return e.enabled ? e.fore : kGreyText; }

InkMask paint_caption(const Element& e, int width, int height, FontCache& fonts) {
  InkMask mask(width, height);
  if (e.caption.empty()) return mask;
  if (e.one_line) {
    paint_one_line(e, width, height, fonts, mask);
  } else {
    paint_wrapped(e, width, height, fonts, mask);
  }
  return mask;
}

}  // namespace tramberla::sdl
