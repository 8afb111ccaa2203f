// Reports for the player in a message box. SDL's boxes show each line of
// the text as one line, however long: a report naming a deep path would run
// off the screen at both ends. The text is wrapped to the screen first.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tramberla::sdl {

// `text` in lines of at most `width` characters (code points), broken at
// blanks; a word longer than a line (a path) is broken after a folder
// separator where it has one in reach, otherwise where the line is full.
// Line breaks already in the text stay.
std::string wrap_report(std::string_view text, std::size_t width);

// The message box, its text wrapped to the screen it appears on (a narrow
// one when the screen's size cannot be known). False when no box could be
// shown (on X11 it needs the server's core fonts, or zenity).
bool show_report(Uint32 flags, const char* title, const std::string& report, SDL_Window* parent);

}  // namespace tramberla::sdl
