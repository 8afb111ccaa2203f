/*
 * Edits the player-name box. The text is the caption of TxtGiocatore, and the caret and anchor are
 * Window fields. The key, insert and caret entry points first call text_box_fit, so both offsets
 * sit on UTF-8 character starts inside the text. Edits go through helpers that erase the selection
 * before inserting and leave the anchor on the caret afterwards. Character steps skip continuation
 * bytes, and word steps group characters into runs of blanks, punctuation or word characters.
 */
#include "window/text_box.h"

#include <algorithm>

#include "base/clipboard.h"
#include "base/keys.h"
#include "window/window.h"

namespace tramberla {
namespace {

using namespace keys;

// A UTF-8 continuation byte has the bit pattern 10xxxxxx.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Clamps pos to the text, then backs off continuation bytes; a pos equal to the size stays there
// as the end position.
size_t char_start(std::string_view s, size_t pos) {
  pos = std::min(pos, s.size());
  while (pos > 0 && pos < s.size() && continuation(s[pos])) --pos;
  return pos;
}

// From 0 it stays at 0; otherwise it steps back one byte and over any continuation bytes, e.g. in
// "aè" (bytes a, C3, A8) from 3 to 1.
size_t previous_char(std::string_view s, size_t pos) {
  if (pos == 0) return 0;
  --pos;
  while (pos > 0 && continuation(s[pos])) --pos;
  return pos;
}

// At or past the end it returns the size, so a step right at the end does not move.
size_t next_char(std::string_view s, size_t pos) {
  if (pos >= s.size()) return s.size();
  ++pos;
  while (pos < s.size() && continuation(s[pos])) ++pos;
  return pos;
}

// Letters of every alphabet count as word characters; among the ASCII ones
// digits and the underscore do too, blanks and punctuation separate words.
enum class CharClass { Blank, Punctuation, Word };

CharClass class_at(std::string_view s, size_t pos) {
  const auto c = static_cast<unsigned char>(s[pos]);
  // Every byte of 0x80 or above, lead or continuation, counts as a word character.
  if (c >= 0x80) return CharClass::Word;
  if (c == ' ' || c == '\t') return CharClass::Blank;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return CharClass::Word;
  return CharClass::Punctuation;
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string& text_of(Window& w) { return w.elements.edit(w.ids.TxtGiocatore).caption; }
const std::string& text_of(const Window& w) { return w.elements.at(w.ids.TxtGiocatore).caption; }

size_t selection_start(const Window& w) { return std::min(w.caret, w.anchor); }
size_t selection_end(const Window& w) { return std::max(w.caret, w.anchor); }
bool has_selection(const Window& w) { return w.caret != w.anchor; }

// The caret and anchor land on `from` even when the range is empty.
void erase(Window& w, size_t from, size_t to) {
  if (from < to) text_of(w).erase(from, to - from);
  w.caret = w.anchor = from;
}

bool erase_selection(Window& w) {
  if (!has_selection(w)) return false;
  erase(w, selection_start(w), selection_end(w));
  return true;
}

// Text without the characters a single line cannot hold.
void insert_line(Window& w, std::string_view utf8) {
  std::string clean;
  for (char c : utf8) {
    if (!is_control(static_cast<unsigned char>(c))) clean += c;
  }
  if (clean.empty()) return;
  erase_selection(w);
  text_of(w).insert(w.caret, clean);
  w.caret += clean.size();
  w.anchor = w.caret;
}

void move(Window& w, size_t to, bool extend) {
  w.caret = to;
  if (!extend) w.anchor = to;
}

void copy(const Window& w, Clipboard* clipboard) {
  // With no selection the clipboard keeps what it had.
  if (clipboard && has_selection(w)) clipboard->set_text(text_box_selection(w));
}

void paste(Window& w, Clipboard* clipboard) {
  if (clipboard) insert_line(w, clipboard->text());
}

}  // namespace

size_t previous_word(std::string_view s, size_t pos) {
  // Skips the blanks before pos, then the run of one class before those, e.g. in "ab  cd" from 4
  // it passes the two blanks and then "ab", landing on 0.
  pos = char_start(s, pos);
  while (pos > 0 && class_at(s, previous_char(s, pos)) == CharClass::Blank) pos = previous_char(s, pos);
  if (pos == 0) return 0;
  const CharClass kind = class_at(s, previous_char(s, pos));
  while (pos > 0 && class_at(s, previous_char(s, pos)) == kind) pos = previous_char(s, pos);
  return pos;
}

size_t next_word(std::string_view s, size_t pos) {
  // Leaves the run pos is in, unless it is blanks, then skips the blanks after it, e.g. in "ab
  // cd" from 0 to 4.
  pos = char_start(s, pos);
  if (pos < s.size()) {
    const CharClass kind = class_at(s, pos);
    if (kind != CharClass::Blank) {
      while (pos < s.size() && class_at(s, pos) == kind) pos = next_char(s, pos);
    }
  }
  while (pos < s.size() && class_at(s, pos) == CharClass::Blank) pos = next_char(s, pos);
  return pos;
}

std::pair<size_t, size_t> word_around(std::string_view s, size_t pos) {
  // An empty text gives {0, 0}; at the end of the text the last character is taken, so a double
  // click past the end selects the final run.
  if (s.empty()) return {0, 0};
  pos = char_start(s, pos);
  if (pos == s.size()) pos = previous_char(s, pos);
  const CharClass kind = class_at(s, pos);
  size_t first = pos, last = next_char(s, pos);
  while (first > 0 && class_at(s, previous_char(s, first)) == kind) first = previous_char(s, first);
  while (last < s.size() && class_at(s, last) == kind) last = next_char(s, last);
  return {first, last};
}

void text_box_fit(Window& w) {
  const std::string& text = text_of(static_cast<const Window&>(w));
  // char_start also clamps each offset to the text's size.
  w.caret = char_start(text, w.caret);
  w.anchor = char_start(text, w.anchor);
}

void text_box_key(Window& w, int key_code, int shift, Clipboard* clipboard) {
  text_box_fit(w);
  const std::string& text = text_of(static_cast<const Window&>(w));
  const bool with_shift = shift & kShift;
  // AltGr arrives as Ctrl+Alt on some systems: it types, it is no shortcut.
  const bool with_ctrl = (shift & kCtrl) && !(shift & kAlt);
  switch (key_code) {
    case kLeft:
    case kRight: {
      const bool left = key_code == kLeft;
      // A plain arrow with a selection collapses it to that end, without moving a further
      // character.
      if (has_selection(w) && !with_shift && !with_ctrl) {
        move(w, left ? selection_start(w) : selection_end(w), false);
      } else if (with_ctrl) {
        move(w, left ? previous_word(text, w.caret) : next_word(text, w.caret), with_shift);
      } else {
        move(w, left ? previous_char(text, w.caret) : next_char(text, w.caret), with_shift);
      }
      break;
    }
    case kHome:
      move(w, 0, with_shift);
      break;
    case kEnd:
      move(w, text.size(), with_shift);
      break;
    case kBackspace:
      // With a selection, Backspace only erases it; otherwise it erases from the previous
      // character or word start up to the caret.
      if (erase_selection(w)) break;
      erase(w, with_ctrl ? previous_word(text, w.caret) : previous_char(text, w.caret), w.caret);
      break;
    case kDelete:
      // Shift+Delete cuts: it copies, then erases the selection; with nothing selected it does
      // nothing.
      if (with_shift && !with_ctrl) {
        copy(w, clipboard);
        erase_selection(w);
        break;
      }
      if (erase_selection(w)) break;
      {
        const size_t from = w.caret;
        erase(w, from, with_ctrl ? next_word(text, from) : next_char(text, from));
      }
      break;
    case kInsert:
      // Shift+Insert pastes and Ctrl+Insert copies; Ctrl+Shift+Insert does neither.
      if (with_shift && !with_ctrl) paste(w, clipboard);
      if (with_ctrl && !with_shift) copy(w, clipboard);
      break;
    case kTab:
      // The only field of the window: tabbing into it again selects it all.
      if (!(shift & kAlt)) text_box_select_all(w);
      break;
    case 'A':
      if (with_ctrl) text_box_select_all(w);
      break;
    case 'C':
      if (with_ctrl) copy(w, clipboard);
      break;
    case 'X':
      if (with_ctrl) {
        copy(w, clipboard);
        erase_selection(w);
      }
      break;
    case 'V':
      if (with_ctrl) paste(w, clipboard);
      break;
    default:
      break;
  }
}

void text_box_insert(Window& w, std::string_view utf8) {
  text_box_fit(w);
  size_t start = 0;
  // The loop runs one past the end, so the text after the last '\b' is inserted too: "ab\bc"
  // inserts "ab", runs a Backspace that erases 'b', then inserts "c". The Backspace gets no
  // modifiers and no clipboard.
  for (size_t i = 0; i <= utf8.size(); ++i) {
    if (i < utf8.size() && utf8[i] != '\b') continue;
    insert_line(w, utf8.substr(start, i - start));
    if (i < utf8.size()) text_box_key(w, kBackspace, 0, nullptr);
    start = i + 1;
  }
}

void text_box_place_caret(Window& w, size_t offset, bool extend) {
  text_box_fit(w);
  move(w, char_start(text_of(static_cast<const Window&>(w)), offset), extend);
}

// The anchor goes to the run's start and the caret to its end, so a following Shift move extends
// from the end.
void text_box_select_word(Window& w, size_t offset) {
  const auto [first, last] = word_around(text_of(static_cast<const Window&>(w)), offset);
  w.anchor = first;
  w.caret = last;
}

void text_box_select_all(Window& w) {
  w.anchor = 0;
  w.caret = text_of(static_cast<const Window&>(w)).size();
}

std::string text_box_selection(const Window& w) {
  const std::string& text = text_of(w);
  // Both ends are clamped to the text's size, so offsets beyond a shortened text give a shorter or
  // empty string.
  const size_t from = std::min(selection_start(w), text.size());
  const size_t to = std::min(selection_end(w), text.size());
  return text.substr(from, to - from);
}

// Control bytes are dropped as in insert_line. An empty composition only clears preedit and leaves
// the selection alone; a non-empty one erases the selection first. The caret does not move.
void text_box_compose(Window& w, std::string_view utf8) {
  std::string clean;
  for (char c : utf8) {
    if (!is_control(static_cast<unsigned char>(c))) clean += c;
  }
  if (!clean.empty()) {
    text_box_fit(w);
    erase_selection(w);
  }
  w.preedit = clean;
}

}  // namespace tramberla
