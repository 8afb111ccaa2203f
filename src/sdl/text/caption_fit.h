// How a one-line caption that is too long for its box is shortened: the cell
// shows what fits, and an ellipsis says that there was more.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tramberla::sdl {

inline constexpr std::string_view kEllipsis = "\u2026";

// Pixels a piece of text takes in the caption's font.
using TextWidth = std::function<int(std::string_view)>;

// `text` itself when it is at most `max_width` wide; otherwise its longest
// beginning that, cut at a character boundary of the UTF-8 text and with
// its trailing blanks dropped, fits together with the ellipsis; empty when
// not even the ellipsis fits. `more_follows`: `text` is already a beginning
// of a longer caption, and the ellipsis is due however short it is.
std::string cut_to_width(std::string_view text, int max_width, const TextWidth& width_of, bool more_follows = false);

// The beginning of `text` that a box `width` pixels wide can show at most,
// in `lines` lines: no character is drawn narrower than a pixel (a letter
// with marks combined after it may lose some of them at the very end).
// Captions may be of any length (a name as long as a book): what is
// measured and drawn stays within what can be seen.
std::string_view visible_beginning(std::string_view text, int width, int lines = 1);

}  // namespace tramberla::sdl
