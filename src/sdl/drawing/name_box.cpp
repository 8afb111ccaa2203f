/*
 * Shows the name box and maps between its pixels and text offsets. box_view takes a stretch of the
 * caption around the caret, splices in the input method's composition, and records caret,
 * selection and scroll. paint_text_box draws that view, and key() tells cached looks apart.
 * follow_caret and box_offset_at rebuild the same line and call place_text as the painter does, so
 * the reported caret rectangle and the offset under a click match the picture. follow_caret writes
 * the scroll back into the window, where the next box_view reads it.
 */
#include "sdl/drawing/name_box.h"

#include <algorithm>

#include "game/game.h"
#include "sdl/drawing/geometry.h"

namespace tramberla::sdl {
namespace {

constexpr Rgb kGreyText{128, 128, 128};
constexpr Rgb kBorder{128, 128, 128};
// Selected text as desktops show it: white on blue.
constexpr Rgb kHighlight{0, 120, 215};

void fill(SDL_Surface* s, const SDL_Rect& r, Rgb c) { SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255)); }

SDL_Color color(Rgb c) { return {c.r, c.g, c.b, 255}; }

// A sixteenth of the line height, at least one pixel; a 40-pixel line gives a 2-pixel caret.
int caret_width(const TextLine& line) { return std::max(1, line.height() / 16); }

// An offset of the whole text as an offset of the stretch.
size_t within(size_t offset, const Stretch& s) { return std::clamp(offset, s.begin, s.end) - s.begin; }

}  // namespace

// Caret and selection enter only while focused, with "|" for the visible blink. The shown text
// enters only while composing, because the element's revision covers the text otherwise.
std::string BoxView::key() const {
  std::string k = "/v" + std::to_string(scroll) + "/s" + std::to_string(shown_from);
  if (focused) k += "/f" + std::to_string(caret) + "," + std::to_string(anchor) + (caret_on ? "|" : "");
  if (composing_end > composing_begin) k += "/c" + shown;
  return k;
}

BoxView box_view(const Window& w) {
  BoxView v;
  const std::string& text = w.elements.at(w.ids.TxtGiocatore).caption;
  v.focused = box_takes_keys(w);
  v.caret_on = v.focused && !w.caret_blinked_off;
  // Clamped to the text's length, so a stale offset past the end of a shortened name never reaches
  // substr.
  const size_t caret = std::min(w.caret, text.size());
  const Stretch stretch = stretch_around(text, caret);
  v.caret = within(caret, stretch);
  v.anchor = within(std::min(w.anchor, text.size()), stretch);
  v.scroll = w.box_scroll;
  v.shown = text.substr(stretch.begin, stretch.end - stretch.begin);
  v.shown_from = stretch.begin;
  // The composition goes in at the caret, and caret and anchor both move to its end, so no
  // selection shows over it.
  if (v.focused && !w.preedit.empty()) {
    v.shown.insert(v.caret, w.preedit);
    v.composing_begin = v.caret;
    v.composing_end = v.caret + w.preedit.size();
    v.caret = v.anchor = v.composing_end;
  }
  return v;
}

// The box's own size, unless its line is taller than the box (fonts follow
// the screen's width, the box its height, so on a very wide screen the name
// would lose its lower half): then the largest size whose line fits.
int box_font_size(const Element& e, int box_height, FontCache& fonts) {
  // Steps down a pixel at a time until the line fits inside the 1-pixel border. A font that fails
  // to load stops the search at the size reached.
  const int room = std::max(1, box_height - 2);
  int size = font_pixel_size(e.font_size);
  for (; size > 1; --size) {
    TTF_Font* font = fonts.get(e.face, e.bold, e.italic, size);
    if (!font || TTF_FontHeight(font) <= room) break;
  }
  return size;
}

TextLine box_line(const Element& e, const std::string& shown, int box_height, FontCache& fonts) {
  return TextLine(shown, fonts, e.face, e.bold, e.italic, box_font_size(e, box_height, fonts));
}

SDL_Rect follow_caret(Window& w, FontCache& fonts) {
  const int id = w.ids.TxtGiocatore;
  if (!w.elements.shown(id)) return {};
  const SDL_Rect r = pixel_rect(w.elements, id);
  const BoxView v = box_view(w);
  const TextLine line = box_line(w.elements.at(id), v.shown, r.h, fonts);
  if (!line.drawable()) return {};
  const int caret_x = line.x_of(v.caret);
  const TextPlace place = place_text(r.w, line.width(), caret_x, caret_width(line), w.box_scroll);
  w.box_scroll = place.scroll;
  // Window pixels: the box origin, plus the text's placed x, plus the caret's x, centred
  // vertically as the painter does.
  return {r.x + place.x + caret_x, r.y + (r.h - line.height()) / 2, caret_width(line), line.height()};
}

size_t box_offset_at(const Window& w, FontCache& fonts, int x) {
  const int id = w.ids.TxtGiocatore;
  const Element& e = w.elements.at(id);
  const SDL_Rect r = pixel_rect(w.elements, id);
  const Stretch stretch = stretch_around(e.caption, std::min(w.caret, e.caption.size()));
  const std::string shown = e.caption.substr(stretch.begin, stretch.end - stretch.begin);
  const size_t caret = within(w.caret, stretch);
  const TextLine line = box_line(e, shown, r.h, fonts);
  // With nothing to measure, a click puts the caret at the end of the text.
  if (!line.drawable()) return e.caption.size();
  const int caret_x = line.x_of(caret);
  const TextPlace place = place_text(r.w, line.width(), caret_x, caret_width(line), w.box_scroll);
  // The stretch here holds no composition, and the result is shifted by where the stretch begins.
  return stretch.begin + line.offset_at(x - r.x - place.x);
}

SurfacePtr paint_text_box(const Element& e, int width, int height, const BoxView& view, FontCache& fonts) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, kPixelFormat));
  if (!s) return nullptr;
  // Grey over everything, then the background inside, leaves a one-pixel grey border.
  fill(s.get(), {0, 0, width, height}, kBorder);
  const SDL_Rect inside{1, 1, width - 2, height - 2};
  fill(s.get(), inside, e.back);
  const TextLine line = box_line(e, view.shown, height, fonts);
  if (!line.drawable()) return s;
  const int line_h = line.height();
  const int caret_w = caret_width(line);
  const auto x_of = [&](size_t offset) { return line.x_of(offset); };
  const int x = place_text(width, line.width(), x_of(view.caret), caret_w, view.scroll).x;
  const int y = (height - line_h) / 2;
  // Text wider than the box stays inside its border.
  SDL_SetClipRect(s.get(), &inside);
  line.draw(s.get(), x, y, color(e.enabled ? e.fore : kGreyText));
  // The band is filled blue and the text redrawn in white, clipped to the band, so only the
  // selected glyphs turn white.
  if (view.focused && view.caret != view.anchor) {
    const size_t from = std::min(view.caret, view.anchor), to = std::max(view.caret, view.anchor);
    const SDL_Rect band{x + x_of(from), std::max(y, 1), x_of(to) - x_of(from), std::min(line_h, height - 2)};
    SDL_Rect clip;
    if (SDL_IntersectRect(&band, &inside, &clip)) {
      SDL_SetClipRect(s.get(), &clip);
      fill(s.get(), band, kHighlight);
      line.draw(s.get(), x, y, color(colors::kWhite));
      SDL_SetClipRect(s.get(), &inside);
    }
  }
  if (view.composing_end > view.composing_begin) {
    const int from = x_of(view.composing_begin);
    // A one-pixel underline in the text colour, kept above the bottom border.
    fill(s.get(), {x + from, std::min(y + line_h - 2, height - 3), x_of(view.composing_end) - from, 1}, e.fore);
  }
  if (view.caret_on && e.enabled) {
    fill(s.get(), {x + x_of(view.caret), std::max(y, 2), caret_w, std::min(line_h, height - 4)}, colors::kBlack);
  }
  SDL_SetClipRect(s.get(), nullptr);
  return s;
}

}  // namespace tramberla::sdl
