// tramberla: the game in a full-screen SDL2 window.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "game/game.h"
#include "platform/data_folders.h"
#include "platform/native.h"
#include "sdl/audio/mixer.h"
#include "sdl/command_line.h"
#include "sdl/drawing/renderer.h"
#include "sdl/event_loop.h"
#include "sdl/game_window.h"
#include "sdl/pictures/sdl_pictures.h"
#include "sdl/report_screen.h"
#include "sdl/speech/voice_worker.h"
#include "sdl/system/clock.h"
#include "sdl/system/report_box.h"
#include "sdl/system/system.h"
#include "sdl/text/fonts.h"
#include "window/window.h"

namespace {

constexpr const char* kErrorTitle = "Tramberla - errore";
constexpr const char* kNoticeTitle = "Tramberla - avviso";

// Where a report can be drawn by the game itself: its window, once it has
// one, with the fonts it draws with.
struct ReportScreen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  tramberla::sdl::FontCache* fonts = nullptr;
};

// On standard error and on screen: a player who started the game from its
// icon has no standard error to read (on Windows not even one to write to).
// The game's own window shows it where it can; the system's message box
// only before there is a window, or when drawing fails. Standard error
// always has it, and says so when no box could be shown either.
void report_on_screen(tramberla::sdl::ReportKind kind, const std::string& report, const ReportScreen& screen) {
  using namespace tramberla::sdl;
  const char* title = kind == ReportKind::Error ? kErrorTitle : kNoticeTitle;
  write_text("Tramberla: " + report + "\n", true);
  if (screen.fonts && show_report_in_window(screen.window, screen.renderer, *screen.fonts, kind, title, report)) {
    return;
  }
  const Uint32 flags = kind == ReportKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
  if (!show_report(flags, title, report, screen.window)) {
    write_text(std::string("Tramberla: nessuna finestra di messaggio ha potuto mostrare questo avviso: ") +
                   SDL_GetError() + "\n",
               true);
  }
}

int report_fatal(const std::string& report, const ReportScreen& screen = {}) {
  report_on_screen(tramberla::sdl::ReportKind::Error, report, screen);
  return 1;
}

// Why no window can be shown: no display named at all, or one named that
// does not answer (a server gone, a display the player may not use).
std::string no_display_report() {
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* named = SDL_getenv(variable);
    if (named && *named) {
      return std::string("nessuno schermo disponibile: il display grafico «") + named +
             "» non risponde o non concede l'accesso";
    }
  }
  return "nessuno schermo disponibile (manca un display grafico: DISPLAY o WAYLAND_DISPLAY)";
}

// The desktop entry, the icon and the AppStream file share this id; desktops
// match the running window to them by its class. X11 and Wayland only read
// it from the environment.
void name_the_window_class() {
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", TRAMBERLA_APP_ID, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", TRAMBERLA_APP_ID, 0);
}

int run(const tramberla::DataFolders& folders, std::optional<bool> voice) {
  using namespace tramberla;
  using namespace tramberla::sdl;
  // The clock starts first: the splash counts from before start-up.
  SdlClock clock;
  DisplayScreen screen(starting_display());
  MixerPlayer player(MixerPlayer::Opening::later);
  SdlPictures pictures;
  NativeFiles files;
  const std::unique_ptr<PlayerDataFolder> player_data =
      folders.player.empty() ? nullptr : native_player_folder(folders.player);
  // Nothing of the speech service is touched until the game first speaks.
  const std::unique_ptr<Speech> speech = system_speech();

  const Platform platform{.clock = &clock,
                          .player = &player,
                          .pictures = &pictures,
                          .files = &files,
                          .screen = &screen,
                          .data_root_candidates = folders.probe_order(),
                          .shared_candidates = folders.shared.size(),
                          .player_data = player_data.get(),
                          .fallback_root = folders.program,
                          .speech = speech.get(),
                          .speech_wanted = voice};

  std::string error;
  GameWindow gw = create_game_window(screen, error);
  if (!gw.window) {
    write_text("Tramberla: dettaglio del sistema grafico: " + error + "\n", true);
    return report_fatal("Impossibile aprire la finestra del gioco: il sistema grafico non la concede.");
  }
  auto window = std::make_unique<Window>(platform);
  FontCache fonts;
  const ReportScreen report_screen{gw.window.get(), gw.renderer.get(), &fonts};
  try {
    Form_Load(*window);
    FrameRenderer frames(gw.renderer.get(), pictures, fonts);
    // The splash and, under it, the start screen's pictures decode, and the
    // fonts get ready, while the window is being shown, which is mostly
    // waiting for the display.
    frames.prepare(*window);
    start_font_lookup();
    if (!window->startup_notice.empty()) report_on_screen(ReportKind::Warning, window->startup_notice, report_screen);
    run_event_loop(*window, gw.window.get(), gw.renderer.get(), frames, clock, &player);
  } catch (const FatalError& e) {
    return report_fatal(e.what(), report_screen);
  } catch (const std::exception& e) {
    return report_fatal(std::string("errore imprevisto: ") + e.what(), report_screen);
  }
  // Closed by the game after saving, or from outside (which saves only when
  // the player had already confirmed the exit): either way a normal end.
  return 0;
}

// Everything before the game's window can fail too, and says so the same way.
int start(int argc, char** argv) {
  using namespace tramberla::sdl;
  const tramberla::DataFolders folders = tramberla::this_machines_data_folders();
  const CommandLine command_line =
      read_command_line(tramberla::program_arguments(argc, argv), folders, TRAMBERLA_VERSION);
  if (!command_line.play) {
    // A player who started the game from a shortcut with arguments reads the
    // answer in a box, having nowhere else to.
    const bool error = command_line.exit_status != 0;
    if (has_text_output(error)) {
      write_text(command_line.text, error);
    } else {
      if (!show_report(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, error ? kErrorTitle : "Tramberla",
                       command_line.text, nullptr)) {
        write_text(command_line.text, error);
      }
    }
    return command_line.exit_status;
  }
  prepare_system_for_sdl();
  name_the_window_class();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    write_text(std::string("Tramberla: dettaglio del sistema grafico: ") + SDL_GetError() + "\n", true);
    return report_fatal(no_display_report());
  }
  // Without a display SDL falls back to drawing into memory, where nobody
  // would see the game; only an explicit request gets that.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    return report_fatal(no_display_report());
  }
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  TTF_Init();
  const int status = run(folders, command_line.voice);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The program has its own main, not SDL's: the arguments come from the
  // platform, in UTF-8 on every system.
  SDL_SetMainReady();
  tramberla::sdl::connect_to_console();
  try {
    return start(argc, argv);
  } catch (const tramberla::FatalError& e) {
    return report_fatal(e.what());
  } catch (const std::exception& e) {
    return report_fatal(std::string("errore imprevisto: ") + e.what());
  }
}
