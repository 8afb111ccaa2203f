// tramberla: the game in a full-screen SDL2 window.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <malloc.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/fatal_error.h"
#include "platform/headless.h"
#include "sdl/event_loop.h"
#include "sdl/fonts.h"
#include "sdl/game_window.h"
#include "sdl/renderer.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_clock.h"
#include "sdl/sdl_pictures.h"
#include "shell/shell.h"
#include "shell/window.h"

namespace {

constexpr const char* kErrorTitle = "Tramberla - errore";

int report_fatal(const std::string& report, SDL_Window* parent) {
  std::fprintf(stderr, "Tramberla: %s\n", report.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kErrorTitle, report.c_str(), parent);
  return 1;
}

int run() {
  using namespace tramberla;
  using namespace tramberla::sdl;
  // The clock starts first: the splash counts from before start-up.
  SdlClock clock;
  DisplayScreen screen(starting_display());
  MixerPlayer player;
  SdlPictures pictures;
  DirectoryProbe probe;

  const Platform platform{.clock = &clock,
                          .player = &player,
                          .pictures = &pictures,
                          .probe = &probe,
                          .screen = &screen,
                          .data_root_candidates = default_data_root_candidates()};

  std::string error;
  GameWindow gw = create_game_window(screen, error);
  if (!gw.window) {
    std::fprintf(stderr, "Tramberla: impossibile aprire la finestra del gioco (%s)\n", error.c_str());
    return 1;
  }
  auto window = std::make_unique<Window>(platform);
  try {
    Form_Load(*window);
    FontCache fonts;
    FrameRenderer frames(gw.renderer.get(), pictures, fonts);
    run_event_loop(*window, gw.window.get(), gw.renderer.get(), frames, clock, &player);
  } catch (const FatalError& e) {
    return report_fatal(e.what(), gw.window.get());
  } catch (const std::exception& e) {
    return report_fatal(std::string("errore imprevisto: ") + e.what(), gw.window.get());
  }
  // Closed by the game after saving, or from outside without saving: either
  // way a normal end.
  return 0;
}

}  // namespace

int main(int, char**) {
  // Pictures and textures come and go in large blocks (the splash alone is
  // a screenful). A fixed threshold keeps each such block in its own
  // mapping, returned when freed, instead of letting the heap keep it.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "Tramberla: nessuno schermo disponibile (%s)\n", SDL_GetError());
    return 1;
  }
  // Without a display SDL falls back to drawing into memory, where nobody
  // would see the game; only an explicit request gets that.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr,
                 "Tramberla: nessuno schermo disponibile (manca un display grafico: DISPLAY o WAYLAND_DISPLAY)\n");
    SDL_Quit();
    return 1;
  }
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  TTF_Init();
  const int status = run();
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return status;
}
