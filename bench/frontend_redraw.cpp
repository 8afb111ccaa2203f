// How long the front end takes to draw one whole frame of the start screen
// and of a dealt table at 1920x1080 with SDL's software renderer: the first
// frame (everything painted) and then frames from the texture cache.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "sdl/fonts.h"
#include "sdl/renderer.h"
#include "sdl/sdl_pictures.h"
#include "window/window.h"

namespace {

using Steady = std::chrono::steady_clock;

double ms_since(Steady::time_point t) { return std::chrono::duration<double, std::milli>(Steady::now() - t).count(); }

}  // namespace

int main(int argc, char** argv) {
  using namespace tramberla;
  const std::string root = argc > 1 ? argv[1] : "";
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_Init(SDL_INIT_VIDEO);
  IMG_Init(IMG_INIT_JPG);
  TTF_Init();
  const PixelSize size{1920, 1080};
  VirtualClock clock(1, {12, 0, 0});
  RecordingPlayer player;
  sdl::SdlPictures pictures;
  PosixFiles files;
  FixedScreen screen(size);
  Platform p{&clock, &player, &pictures, &files, &screen, {root}};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  sdl::FontCache fonts;
  sdl::FrameRenderer frames(renderer, pictures, fonts);
  Window w(p);
  Form_Load(w);
  auto advance = [&](long long ms) {
    deliver_due_timers(
        w, ms, [](void* c, long long now) { static_cast<VirtualClock*>(c)->set_now(now); }, &clock);
  };
  auto measure = [&](const char* what) {
    auto t = Steady::now();
    frames.draw(w);
    const double first = ms_since(t);
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
      t = Steady::now();
      frames.draw(w);
      times.push_back(ms_since(t));
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: first frame %.2f ms, full redraw median %.2f ms (max %.2f ms)\n", what, first, times[25],
                times.back());
  };
  advance(3000);
  measure("start screen 1920x1080");
  deliver_click(w, w.ids.TxtGiocatore);
  deliver_key(w, 13, 0);
  advance(9000);
  measure("dealt table 1920x1080");
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return 0;
}
