// The floor for the game's start-up, idle CPU and memory: an SDL2 program
// that opens the same full-screen window, presents one frame of the
// window's colour and then only waits for events.
//
// usage: frontend_bare [--software]
// By default SDL picks its renderer (OpenGL under X11). --software opens the
// window the way the game does: hidden, drawn by SDL's software renderer
// into the window's own pixels, and shown once it can be drawn into, so
// that the two are compared on the same path to the screen.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  bool software = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--software") == 0) {
      software = true;
    } else {
      std::fprintf(stderr, "usage: frontend_bare [--software]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  SDL_Rect bounds{0, 0, 1024, 768};
  SDL_GetDisplayBounds(0, &bounds);
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (software) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    flags |= SDL_WINDOW_HIDDEN;
  }
  SDL_Window* window = SDL_CreateWindow("", bounds.x, bounds.y, bounds.w, bounds.h, flags);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return 1;
  if (software) SDL_ShowWindow(window);
  SDL_SetRenderDrawColor(renderer, 153, 183, 140, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::fprintf(stderr, "first-frame %lld.%09ld\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec);
  for (SDL_Event e; SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
