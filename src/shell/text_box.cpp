/*
 * Edits the name box's caption in place as UTF-8 bytes, with w.caret as a byte offset. Keys move
 * the caret or delete one whole character, and typed text goes in byte by byte. Both functions
 * clamp a caret that lies past the text's end before they use it.
 */
#include "shell/text_box.h"

#include "shell/window.h"

namespace tramberla {
namespace {

// A UTF-8 continuation byte has the form 10xxxxxx.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t previous_char(const std::string& s, size_t pos) {
  if (pos == 0) return 0;
  // Steps back one byte, then over any continuation bytes to the character's first byte: caret 3
  // after "aè" (a, 0xC3, 0xA8) goes to 1.
  --pos;
  while (pos > 0 && continuation(s[pos])) --pos;
  return pos;
}

size_t next_char(const std::string& s, size_t pos) {
  if (pos >= s.size()) return s.size();
  ++pos;
  while (pos < s.size() && continuation(s[pos])) ++pos;
  return pos;
}

}  // namespace

void text_box_key(Window& w, int key_code) {
  const std::string& text = w.elements.at(w.ids.TxtGiocatore).caption;
  size_t& caret = w.caret;
  if (caret > text.size()) caret = text.size();
  switch (key_code) {
    case 8:
      if (caret > 0) {
        const size_t from = previous_char(text, caret);
        w.elements.edit(w.ids.TxtGiocatore).caption.erase(from, caret - from);
        caret = from;
      }
      break;
    case 46:
      if (caret < text.size()) {
        const size_t to = next_char(text, caret);
        // Delete removes the character after the caret and leaves the caret where it is.
        w.elements.edit(w.ids.TxtGiocatore).caption.erase(caret, to - caret);
      }
      break;
    case 37:
      caret = previous_char(text, caret);
      break;
    case 39:
      caret = next_char(text, caret);
      break;
    case 36:
      caret = 0;
      break;
    case 35:
      caret = text.size();
      break;
    default:
      break;
  }
}

void text_box_insert(Window& w, std::string_view utf8) {
  for (char c : utf8) {
    if (c == '\b') {
      text_box_key(w, 8);
      continue;
    }
    // One line only: control characters have no place in a name.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    std::string& text = w.elements.edit(w.ids.TxtGiocatore).caption;
    if (w.caret > text.size()) w.caret = text.size();
    // A multi-byte character arrives one byte per pass, and the caret ends after its last byte.
    text.insert(w.caret, 1, c);
    ++w.caret;
  }
}

}  // namespace tramberla
