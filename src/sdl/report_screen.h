// Reports drawn by the game in its own window, with its own fonts. A
// desktop's message box may show nothing at all: SDL's X11 box needs the X
// server's core fonts (which a minimal or remote desktop lacks) and falls
// back on zenity, which may not be installed either. A player who started
// the game from its icon would then never learn why it did not start.
#pragma once

#include <SDL.h>

#include <string>

#include "sdl/text/fonts.h"

namespace tramberla::sdl {

enum class ReportKind { Error, Warning };

// Where a painted report put its parts, in the target's pixels.
struct ReportLayout {
  SDL_Rect panel{};
  SDL_Rect button{};
  int lines = 0;      // the report's own lines, after wrapping
  bool whole = true;  // false when the screen could not hold every line
};

// Paints the report over the whole target: the window's background, a panel
// with the title and the report wrapped to it at whole words (a long path
// after its folder separators), and an "OK" button. The type shrinks until
// the report fits the screen; what still does not fit is cut, ending in
// "…". False, with nothing painted, when no font can be opened.
bool paint_report(SDL_Surface* target, FontCache& fonts, ReportKind kind, const std::string& title,
                  const std::string& report, ReportLayout& layout);

// Whether the event sends away a report whose button lies at `button`: the
// button clicked (or tapped), Enter, Esc or Space pressed, the window closed.
bool dismisses_report(const SDL_Event& event, const SDL_Rect& button);

// Shows the report in the window, on top of whatever it showed, and waits
// until the player sends it away; the window keeps its title meanwhile as
// the report's title, for task switchers. False when it could not be drawn
// at all (no font, no texture): the caller then turns to a message box.
bool show_report_in_window(SDL_Window* window, SDL_Renderer* renderer, FontCache& fonts, ReportKind kind,
                           const std::string& title, const std::string& report);

}  // namespace tramberla::sdl
