#include "sdl/game_window.h"

#include <string>

#include "sdl/pictures/builtin_images.h"

namespace tramberla::sdl {

int starting_display() {
  int mx = 0, my = 0;
  SDL_GetGlobalMouseState(&mx, &my);
  const int count = SDL_GetNumVideoDisplays();
  for (int d = 0; d < count; ++d) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(d, &bounds) != 0) continue;
    const SDL_Point p{mx, my};
    if (SDL_PointInRect(&p, &bounds)) return d;
  }
  return 0;
}

DisplayScreen::DisplayScreen(int display) : display_(display) {
  SDL_Rect bounds{0, 0, 1024, 768};
  SDL_GetDisplayBounds(display, &bounds);
  size_ = {bounds.w, bounds.h};
}

GameWindow create_game_window(const DisplayScreen& screen, std::string& error) {
  GameWindow g;
  SDL_Rect bounds{0, 0, screen.size_px().width, screen.size_px().height};
  SDL_GetDisplayBounds(screen.display(), &bounds);
  // A full-screen game must not shrink to an icon when another window takes
  // the focus for a moment.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The game redraws a few pictures and captions when something changes and
  // nothing in between: SDL's own software renderer does that in a couple of
  // milliseconds even at 4K, and a blink of the caret then updates only the
  // name box, where an OpenGL renderer (in software, on many machines)
  // redraws the whole screen. SDL_RENDER_DRIVER in the environment still
  // chooses another.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  g.window.reset(SDL_CreateWindow("Tramberla", bounds.x, bounds.y, bounds.w, bounds.h,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP));
  if (!g.window) {
    error = SDL_GetError();
    return g;
  }
  if (SurfacePtr icon = decode_icon()) SDL_SetWindowIcon(g.window.get(), icon.get());
  g.renderer.reset(SDL_CreateRenderer(g.window.get(), -1, 0));
  if (!g.renderer) g.renderer.reset(SDL_CreateRenderer(g.window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!g.renderer) {
    error = SDL_GetError();
    g.window.reset();
  }
  return g;
}

}  // namespace tramberla::sdl
