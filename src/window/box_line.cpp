/*
 * Works out the name box's byte stretch and its horizontal scroll by arithmetic alone, with no
 * measuring of its own.
 */
#include "window/box_line.h"

#include <algorithm>

namespace tramberla {

size_t char_start_at_or_before(const std::string& text, size_t at) {
  at = std::min(at, text.size());
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

Stretch stretch_around(const std::string& text, size_t caret, size_t block) {
  if (text.size() <= 3 * block) return {0, text.size()};
  // Rounds the caret down to its block: with block 1024 and caret 2500, home is 2048 and the
  // stretch is 1024..4096, cut back to character starts.
  const size_t home = std::min(caret, text.size()) / block * block;
  const size_t begin = home >= block ? home - block : 0;
  return {char_start_at_or_before(text, begin), char_start_at_or_before(text, home + 2 * block)};
}

TextPlace place_text(int box_width, int text_width, int caret_x, int caret_width, int scroll) {
  const int room = box_width - 2 * kBoxInset;
  if (text_width + caret_width <= room) return {(box_width - text_width) / 2, 0};
  scroll = std::min(scroll, caret_x);
  // For box 100, text 200, caret at 150 and 2 wide, and scroll 0: room is 94, the scroll rises to
  // 58 and the line starts at -55.
  scroll = std::max(scroll, caret_x + caret_width - room);
  scroll = std::clamp(scroll, 0, text_width + caret_width - room);
  return {kBoxInset - scroll, scroll};
}

}  // namespace tramberla
