// How the name box lays out its one line, whatever measures the text: the
// real window with its fonts and the headless driver with its table of
// widths place a line and a caret by the same rules.
#pragma once

#include <cstddef>
#include <string>

namespace tramberla {

// The stretch of `text` around the byte offset `caret` that the box works
// on: whole blocks of `block` bytes, the caret's and one on either side, so
// that it moves only when the caret crosses into another block; the whole
// text when it is shorter than that. Offsets in bytes, at character starts.
struct Stretch {
  size_t begin, end;
};
inline constexpr size_t kStretchBlock = 1024;
Stretch stretch_around(const std::string& text, size_t caret, size_t block = kStretchBlock);

// The start of the character at or before byte `at` (at most the text's end).
size_t char_start_at_or_before(const std::string& text, size_t at);

// The border and a little air between it and the text, in pixels.
inline constexpr int kBoxInset = 3;

// Where a line `text_width` wide starts in a box `box_width` wide: centred
// when it fits; otherwise scrolled, from `scroll` as little as it takes,
// so that the caret at `caret_x` (from the line's start) is inside, and
// with no empty room at the right end. Pixels from the box's left edge.
struct TextPlace {
  int x;       // of the line's start
  int scroll;  // to keep for the next time
};
TextPlace place_text(int box_width, int text_width, int caret_x, int caret_width, int scroll);

}  // namespace tramberla
