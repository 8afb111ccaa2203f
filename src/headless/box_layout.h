// The name box laid out without fonts: where a tap on it puts the caret in
// the driver, as close as the program can know to where a click puts it in
// the real window.
//
// The window draws the box's face, Times New Roman bold, with Liberation
// Serif Bold, whose advance widths and line height are Times New Roman's by
// design; those widths are below. The window's type engine adds up the
// advances in 64ths of a pixel and measures a piece of text to the pixel
// below its end, unless the ink of its last character reaches further; the
// line is centred when it fits the box, else scrolled as little as keeps the
// caret in sight. This does the same with the advances alone. What only the
// font engine knows is left out: the ink that reaches past a character's
// advance (a boundary then stands one pixel further right in the window),
// kerning pairs such as "AV" (a few pixels), and the fallback fonts that
// draw characters beyond Latin-1, given half an em here. So a tap lands
// where a click does, or where a click a pixel beside it does.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "game/game.h"
#include "window/box_line.h"
#include "window/scaling.h"
#include "window/window.h"

namespace tramberla::box_layout {

inline constexpr int kUnitsPerEm = 2048;
// U+0020..U+007E and U+00A0..U+00FF.
inline constexpr std::array<uint16_t, 95> kAsciiAdvance = {
    512,  682,  1137, 1024, 1024, 2048, 1706, 569,  682,  682,  1024, 1167, 512,  682,  512,  569,  1024, 1024, 1024,
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 682,  682,  1167, 1167, 1167, 1024, 1905, 1479, 1366, 1479, 1479, 1366,
    1251, 1593, 1593, 797,  1024, 1593, 1366, 1933, 1479, 1593, 1251, 1593, 1479, 1139, 1366, 1479, 1479, 2048, 1479,
    1479, 1366, 682,  569,  682,  1190, 1024, 682,  1024, 1139, 909,  1139, 909,  682,  1024, 1139, 569,  682,  1139,
    569,  1706, 1139, 1024, 1139, 1139, 909,  797,  682,  1139, 1024, 1479, 1024, 1024, 909,  807,  451,  807,  1065};
inline constexpr std::array<uint16_t, 96> kLatin1Advance = {
    512,  682,  1024, 1024, 1024, 1024, 451,  1024, 682,  1530, 614,  1024, 1167, 682,  1530, 1024,
    819,  1124, 614,  614,  682,  1180, 1106, 512,  682,  614,  676,  1024, 1536, 1536, 1536, 1024,
    1479, 1479, 1479, 1479, 1479, 1479, 2048, 1479, 1366, 1366, 1366, 1366, 797,  797,  797,  797,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1167, 1593, 1479, 1479, 1479, 1479, 1479, 1251, 1139,
    1024, 1024, 1024, 1024, 1024, 1024, 1479, 909,  909,  909,  909,  909,  569,  569,  569,  569,
    1024, 1139, 1024, 1024, 1024, 1024, 1024, 1124, 1024, 1139, 1139, 1139, 1139, 1024, 1139, 1024};
inline constexpr int kOtherAdvance = kUnitsPerEm / 2;
inline constexpr int kAscender = 1825, kDescender = 443;

// The caret's width against the line's height, as the window draws it.
inline constexpr int kCaretWidthPerHeight = 16;

// Font units at a pixel size, in 64ths of a pixel, rounded.
inline int64_t sixty_fourths(int64_t units, int px) { return (units * px * 64 + kUnitsPerEm / 2) / kUnitsPerEm; }
inline int ceil_pixels(int64_t units, int px) { return static_cast<int>((sixty_fourths(units, px) + 63) / 64); }

// In 64ths of a pixel.
inline int64_t advance(char32_t cp, int px) {
  int units = kOtherAdvance;
  if (cp >= 0x20 && cp <= 0x7E) units = kAsciiAdvance[cp - 0x20];
  if (cp >= 0xA0 && cp <= 0xFF) units = kLatin1Advance[cp - 0xA0];
  return sixty_fourths(units, px);
}

inline int line_height(int px) { return ceil_pixels(kAscender + kDescender, px); }

// A line of text: its character boundaries and their distance from its start.
struct Line {
  std::vector<size_t> bounds{0};
  std::vector<int> xs{0};
  int height = 0;

  Line(const std::string& text, int px) : height(line_height(px)) {
    int64_t pen = 0;
    for (size_t pos = 0; pos < text.size();) {
      const char32_t cp = next_code_point(text, pos);
      pen += advance(cp, px);
      bounds.push_back(pos);
      xs.push_back(static_cast<int>(pen / 64));
    }
  }
  int width() const { return xs.back(); }
  int x_of(size_t offset) const {
    const auto at = std::lower_bound(bounds.begin(), bounds.end(), offset);
    return at == bounds.end() ? width() : xs[static_cast<size_t>(at - bounds.begin())];
  }
  // The boundary nearest to x; of two as near, the left one.
  size_t offset_at(int x) const {
    size_t k = static_cast<size_t>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    k = k == 0 ? 0 : k - 1;
    if (k + 1 < xs.size() && std::abs(xs[k + 1] - x) < std::abs(xs[k] - x)) ++k;
    return bounds[k];
  }
  int caret_width() const { return std::max(1, height / kCaretWidthPerHeight); }
};

// The box's pixel size of type: its own, unless the line is then taller
// than the box.
inline int pixel_size(const Element& e, int box_height) {
  const int room = std::max(1, box_height - 2);
  int px = std::max(1, static_cast<int>(std::lround(static_cast<double>(e.font_size) * 96.0 / 72.0)));
  while (px > 1 && line_height(px) > room) --px;
  return px;
}

struct PixelRect {
  int x, y, w, h;
};

inline int to_pixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

inline PixelRect box_rect(const Window& w) {
  const int id = w.ids.TxtGiocatore;
  const Element& e = w.elements.at(id);
  const float left = w.elements.abs_left(id), top = w.elements.abs_top(id);
  const int x0 = to_pixels(left), y0 = to_pixels(top);
  return {x0, y0, to_pixels(left + e.width) - x0, to_pixels(top + e.height) - y0};
}

// After every event the window scrolls the box's line so that the caret
// stays in sight (the composition shows at the caret while the box takes
// keys); a later click is measured against that.
inline void follow_caret(Window& w) {
  if (!w.elements.shown(w.ids.TxtGiocatore)) return;
  const Element& e = w.elements.at(w.ids.TxtGiocatore);
  const PixelRect r = box_rect(w);
  const size_t caret = std::min(w.caret, e.caption.size());
  const Stretch s = stretch_around(e.caption, caret);
  std::string shown = e.caption.substr(s.begin, s.end - s.begin);
  size_t caret_in_shown = std::clamp(caret, s.begin, s.end) - s.begin;
  if (box_takes_keys(w) && !w.preedit.empty()) {
    shown.insert(caret_in_shown, w.preedit);
    caret_in_shown += w.preedit.size();
  }
  const Line line(shown, pixel_size(e, r.h));
  w.box_scroll = place_text(r.w, line.width(), line.x_of(caret_in_shown), line.caret_width(), w.box_scroll).scroll;
}

// The byte offset of the box's text nearest to the window's pixel column x.
inline size_t offset_at(const Window& w, int x) {
  const Element& e = w.elements.at(w.ids.TxtGiocatore);
  const PixelRect r = box_rect(w);
  const Stretch s = stretch_around(e.caption, std::min(w.caret, e.caption.size()));
  const size_t caret = std::clamp(w.caret, s.begin, s.end) - s.begin;
  const Line line(e.caption.substr(s.begin, s.end - s.begin), pixel_size(e, r.h));
  const TextPlace place = place_text(r.w, line.width(), line.x_of(caret), line.caret_width(), w.box_scroll);
  return s.begin + line.offset_at(x - r.x - place.x);
}

}  // namespace tramberla::box_layout
