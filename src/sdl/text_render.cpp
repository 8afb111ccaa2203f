#include "sdl/text_render.h"

#include <algorithm>
#include <string>

namespace tramberla::sdl {
namespace {

constexpr Rgb kGreyText{128, 128, 128};
constexpr Rgb kBoxBorder{128, 128, 128};

SurfacePtr blank(int width, int height) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, kPixelFormat));
  if (s) SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

void fill(SDL_Surface* s, const SDL_Rect* r, Rgb c) { SDL_FillRect(s, r, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255)); }

SDL_Color color(Rgb c) { return {c.r, c.g, c.b, 255}; }

// Puts rendered text onto the target. On a transparent target the text is
// copied as it is (blending would darken its soft edges); on a filled one
// it is blended over the background.
void place(SDL_Surface* text, SDL_Surface* target, int x, int y, bool over_background) {
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(text, kPixelFormat, 0);
  if (!converted) return;
  SDL_SetSurfaceBlendMode(converted, over_background ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_Rect at{x, y, converted->w, converted->h};
  SDL_BlitSurface(converted, nullptr, target, &at);
  SDL_FreeSurface(converted);
}

TTF_Font* font_for(const Element& e, FontCache& fonts) {
  return fonts.get(e.face, e.bold, e.italic, font_pixel_size(e.font_size));
}

}  // namespace

SurfacePtr paint_label(const Element& e, int width, int height, FontCache& fonts) {
  SurfacePtr s = blank(width, height);
  if (!s) return nullptr;
  if (e.opaque) fill(s.get(), nullptr, e.back);
  if (e.caption.empty()) return s;
  // Fonts grow with the screen's width, boxes with its height: on a wide
  // screen a long caption would lose its last lines. It then gets the
  // largest size, down to three quarters of its own, at which it fits.
  const int nominal = font_pixel_size(e.font_size);
  const int smallest = std::max(1, nominal * 3 / 4);
  SurfacePtr text;
  for (int size = nominal; size >= smallest; --size) {
    TTF_Font* font = fonts.get(e.face, e.bold, e.italic, size);
    if (!font) return s;
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    // A disabled label shows its caption greyed, as the answers of the exit
    // panel do during the farewell.
    text.reset(TTF_RenderUTF8_Blended_Wrapped(font, e.caption.c_str(), color(e.enabled ? e.fore : kGreyText),
                                              static_cast<Uint32>(std::max(width, 1))));
    if (!text || text->h <= height) break;
  }
  if (!text) return s;
  place(text.get(), s.get(), (width - text->w) / 2, 0, e.opaque);
  return s;
}

SurfacePtr paint_text_box(const Element& e, int width, int height, bool focused, std::size_t caret, FontCache& fonts) {
  SurfacePtr s = blank(width, height);
  if (!s) return nullptr;
  fill(s.get(), nullptr, kBoxBorder);
  SDL_Rect inside{1, 1, width - 2, height - 2};
  fill(s.get(), &inside, e.back);
  TTF_Font* font = font_for(e, fonts);
  if (!font) return s;
  const int line_h = TTF_FontHeight(font);
  int text_w = 0;
  if (!e.caption.empty()) TTF_SizeUTF8(font, e.caption.c_str(), &text_w, nullptr);
  const int x = (width - text_w) / 2;
  const int y = (height - line_h) / 2;
  if (!e.caption.empty()) {
    SurfacePtr text(TTF_RenderUTF8_Blended(font, e.caption.c_str(), color(e.enabled ? e.fore : kGreyText)));
    if (text) place(text.get(), s.get(), x, y, true);
  }
  if (focused && e.enabled) {
    int before = 0;
    const std::string head = e.caption.substr(0, std::min(caret, e.caption.size()));
    if (!head.empty()) TTF_SizeUTF8(font, head.c_str(), &before, nullptr);
    SDL_Rect bar{x + before, std::max(y, 2), std::max(1, line_h / 16), std::min(line_h, height - 4)};
    fill(s.get(), &bar, colors::kBlack);
  }
  // The border goes on last so that text wider than the box stays inside.
  SDL_Rect edges[4] = {{0, 0, width, 1}, {0, height - 1, width, 1}, {0, 0, 1, height}, {width - 1, 0, 1, height}};
  for (const SDL_Rect& r : edges) fill(s.get(), &r, kBoxBorder);
  return s;
}

}  // namespace tramberla::sdl
