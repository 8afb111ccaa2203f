// One line of editable text, as a player expects of a name box: a caret, a
// selection between the caret and its anchor, moves by characters and by
// words, and the clipboard. Offsets are bytes of the UTF-8 text, always at
// the start of a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tramberla {

struct Window;
class Clipboard;

// A key (base/keys.h): the arrows, Home, End, Backspace, Delete, Tab and
// Insert with their Shift and Ctrl forms, and Ctrl with A, C, V, X. Without a
// clipboard, copy, cut and paste do nothing.
void text_box_key(Window& w, int key_code, int shift, Clipboard* clipboard);
// Typed text at the caret, in place of the selection; control characters
// are dropped, except '\b', which is a Backspace.
void text_box_insert(Window& w, std::string_view utf8);
// The caret to the character at or before `offset`; `extend` keeps the
// anchor where it is, so that the selection grows (Shift+click, a drag).
void text_box_place_caret(Window& w, size_t offset, bool extend);
void text_box_select_word(Window& w, size_t offset);
void text_box_select_all(Window& w);
std::string text_box_selection(const Window& w);
// The input method's composition, shown at the caret until it is typed
// (or given up, with an empty text). Composing replaces the selection.
void text_box_compose(Window& w, std::string_view utf8);
// Caret and anchor back inside the text, on character starts, after the
// text was changed from outside the box.
void text_box_fit(Window& w);

// Where Ctrl+Left and Ctrl+Right land from `pos`: the start of the word
// before, the start of the next one.
size_t previous_word(std::string_view s, size_t pos);
size_t next_word(std::string_view s, size_t pos);
// The word around `pos`, or the run of blanks or of punctuation there:
// what a double click selects.
std::pair<size_t, size_t> word_around(std::string_view s, size_t pos);

}  // namespace tramberla
