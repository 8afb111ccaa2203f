// tramberla: the game in a full-screen SDL2 window.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <langinfo.h>
#include <malloc.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "game/game.h"
#include "platform/data_folders.h"
#include "platform/player_folder.h"
#include "platform/posix_files.h"
#include "sdl/command_line.h"
#include "sdl/event_loop.h"
#include "sdl/fonts.h"
#include "sdl/game_window.h"
#include "sdl/renderer.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_clock.h"
#include "sdl/sdl_pictures.h"
#include "window/window.h"

namespace {

constexpr const char* kErrorTitle = "Tramberla - errore";

int report_fatal(const std::string& report, SDL_Window* parent) {
  std::fprintf(stderr, "Tramberla: %s\n", report.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kErrorTitle, report.c_str(), parent);
  return 1;
}

// Every message is UTF-8. The X11 message box draws in the character set of
// the locale that the environment names (it sets that locale itself while
// it is open), so in the C locale a report would stop at its first accent
// or «. Any UTF-8 character set serves; C.UTF-8 is always there.
void ask_for_utf8_text() {
  const char* locale = std::setlocale(LC_CTYPE, "");
  const bool utf8 = locale && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  if (utf8) return;
  const char* all = std::getenv("LC_ALL");
  setenv(all && *all ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);
}

// The desktop entry, the icon and the AppStream file share this id; desktops
// match the running window to them by its class.
void name_the_window_class() {
  setenv("SDL_VIDEO_X11_WMCLASS", TRAMBERLA_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", TRAMBERLA_APP_ID, 0);
}

int run(const tramberla::DataFolders& folders) {
  using namespace tramberla;
  using namespace tramberla::sdl;
  // The clock starts first: the splash counts from before start-up.
  SdlClock clock;
  DisplayScreen screen(starting_display());
  MixerPlayer player;
  SdlPictures pictures;
  PosixFiles files;
  LinkedPlayerFolder player_data(folders.player);

  const Platform platform{.clock = &clock,
                          .player = &player,
                          .pictures = &pictures,
                          .files = &files,
                          .screen = &screen,
                          .data_root_candidates = folders.probe_order(),
                          .shared_candidates = folders.shared.size(),
                          .player_data = folders.player.empty() ? nullptr : &player_data};

  std::string error;
  GameWindow gw = create_game_window(screen, error);
  if (!gw.window) return report_fatal("Impossibile aprire la finestra del gioco: " + error + ".", nullptr);
  auto window = std::make_unique<Window>(platform);
  try {
    Form_Load(*window);
    if (!window->startup_notice.empty()) {
      std::fprintf(stderr, "Tramberla: %s\n", window->startup_notice.c_str());
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Tramberla - avviso", window->startup_notice.c_str(), nullptr);
    }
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

int main(int argc, char** argv) {
  const tramberla::DataFolders folders = tramberla::this_machines_data_folders();
  const auto command_line =
      tramberla::sdl::read_command_line(std::vector<std::string>(argv + 1, argv + argc), folders, TRAMBERLA_VERSION);
  if (!command_line.play) {
    std::fputs(command_line.text.c_str(), command_line.exit_status == 0 ? stdout : stderr);
    return command_line.exit_status;
  }
  ask_for_utf8_text();
  name_the_window_class();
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
  const int status = run(folders);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return status;
}
