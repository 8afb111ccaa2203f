// tramberla for the browser: the same game, window and drawing as on the
// desktop, in a page. A page has no loop of its own to sleep in: the game's
// steps are called back by the browser, when an event comes in and when the
// next timer is due, and nothing runs in between. The page (web/) mounts
// the browser's storage under the player's data folder and reads it before
// main() starts; every save is written through to it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "game/game.h"
#include "platform/data_folders.h"
#include "platform/native.h"
#include "results/results.h"
#include "sdl/audio/mixer.h"
#include "sdl/drawing/geometry.h"
#include "sdl/drawing/renderer.h"
#include "sdl/event_loop.h"
#include "sdl/pictures/sdl_pictures.h"
#include "sdl/report_screen.h"
#include "sdl/speech/voice_worker.h"
#include "sdl/system/clock.h"
#include "sdl/system/system.h"
#include "sdl/text/fonts.h"
#include "window/scaling.h"
#include "window/text_box.h"
#include "window/window.h"

namespace tramberla::sdl {
namespace {

// The page's side (web/tramberla.js) of what the game tells it.
// clang-format off
EM_JS(int, page_second_tab, (), { return Module.tramberlaSecondTab ? 1 : 0; });
EM_JS(void, page_written, (), { if (Module.tramberlaWritten) Module.tramberlaWritten(); });
EM_JS(void, page_frame_shown, (double ms), { if (Module.tramberlaFrameShown) Module.tramberlaFrameShown(ms); });
EM_JS(void, page_goodbye, (), { if (Module.tramberlaGoodbye) Module.tramberlaGoodbye(); });
EM_JS(void, page_error, (const char* report), { if (Module.tramberlaError) Module.tramberlaError(UTF8ToString(report)); });
EM_JS(int, page_width, (), { return Math.max(1, Math.floor(window.innerWidth)); });
EM_JS(int, page_height, (), { return Math.max(1, Math.floor(window.innerHeight)); });
EM_JS(void, page_name_box, (int waiting, int takes_keys, double x, double y, double width, double height, double panel_right, double font_px), {
  if (Module.tramberlaNameBox) Module.tramberlaNameBox(!!waiting, !!takes_keys, x, y, width, height, panel_right, font_px);
});
EM_JS(int, page_field_bytes, (), { return Module.tramberlaField ? lengthBytesUTF8(Module.tramberlaField()) : 0; });
EM_JS(void, page_field_text, (char* out, int size), { stringToUTF8(Module.tramberlaField ? Module.tramberlaField() : "", out, size); });
EM_JS(double, page_splash_shown_ms, (), {
  var at = Module.tramberlaSplashPaintedAt ? Module.tramberlaSplashPaintedAt() : 0;
  return at > 0 ? Math.max(0, performance.now() - at) : 0;
});
EM_JS(void, page_waiting_for_later, (int waiting), { if (Module.tramberlaWaitingForLater) Module.tramberlaWaitingForLater(!!waiting); });
// clang-format on

// Where the page puts the data tree (scripts/web) and the player's own
// tree, whose Dati folder is the browser's storage.
constexpr const char* kSharedFolder = "/usr/share/games/";
constexpr const char* kPlayerFolder = "/browser/";

// A screen of 2560 x 1600: past it the game draws fewer pixels than the
// screen has and the browser stretches them. The software renderer fills
// every pixel of a frame, and a 4K screen (8.3 million) would make each
// frame four times a full-HD one's work; this keeps a high-density laptop
// or a 1440p monitor at its own pixels.
constexpr double kMostPixels = 2560.0 * 1600.0;

// The window's inner size is the game's screen, in the screen's own pixels
// (CSS pixels times devicePixelRatio), so that it is sharp on a dense
// screen; the canvas stays the window's inner size on the page.
class PageScreen : public Screen {
 public:
  PixelSize size_px() const override { return size; }
  void follow(int css_width, int css_height) {
    css = {std::max(1, css_width), std::max(1, css_height)};
    size = pixels_of(css);
  }
  PixelSize css{page_width(), page_height()};
  PixelSize size = pixels_of(css);

 private:
  static PixelSize pixels_of(PixelSize css) {
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0)) ratio = 1;
    const double pixels = static_cast<double>(css.width) * css.height * ratio * ratio;
    if (pixels > kMostPixels) ratio *= std::sqrt(kMostPixels / pixels);
    return {std::max(1, static_cast<int>(std::lround(css.width * ratio))),
            std::max(1, static_cast<int>(std::lround(css.height * ratio)))};
  }
};

// The game's files, with every save written through to the browser's
// storage; and a second tab of the page finds the data folder held, as a
// second copy of the game on the desktop does (the page asks the browser
// for a lock that lives as long as the tab, before the game starts).
class PageFiles : public NativeFiles {
 public:
  explicit PageFiles(bool second_tab) : second_tab_(second_tab) {}
  void write_atomically(const std::string& path, std::string_view bytes) override {
    NativeFiles::write_atomically(path, bytes);
    page_written();
  }
  FolderClaim claim_folder(const std::string& folder) override {
    if (second_tab_) return FolderClaim::Another;
    return NativeFiles::claim_folder(folder);
  }

 private:
  bool second_tab_;
};

// Where every element lay before it was fitted to the screen: fitted again
// from there when the browser's window changes size.
struct Geometry {
  float left, top, width, height, font_size;
};

struct Report {
  ReportKind kind;
  std::string text;
  ReportLayout layout{};
};

class Page {
 public:
  Page()
      : files_(page_second_tab() != 0),
        platform_{.clock = &clock_,
                  .player = &player_,
                  .pictures = &pictures_,
                  .files = &files_,
                  .screen = &screen_,
                  .data_root_candidates = {kSharedFolder, kPlayerFolder},
                  .shared_candidates = 1,
                  .player_data = player_data_.get(),
                  .fallback_root = {},
                  .speech = speech_.get(),
                  .speech_wanted = {}} {}

  // False when the page could not get a canvas to draw on.
  bool open() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Not resizable: SDL would make a resizable window as big as the
    // canvas's CSS size, which is smaller than its pixels on a dense screen.
    // The page tells of every change (tramberla_resized).
    window_ = SDL_CreateWindow("Tramberla", 0, 0, screen_.size.width, screen_.size.height, 0);
    if (!window_) return false;
    fit_canvas();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
  }

  void start() {
    window_state_ = std::make_unique<Window>(platform_);
    Window& w = *window_state_;
    // The page has shown the splash picture since before the game was
    // loaded: the splash lasts as long as on the desktop all told.
    if (const auto shown = static_cast<int64_t>(page_splash_shown_ms()); shown > 0) {
      w.timers.stop(TimerId::TmrSplash);
      w.timers.start(TimerId::TmrSplash, clock_.now_ms() - shown);
    }
    for (int id = 0; id < w.elements.size(); ++id) {
      const Element& e = w.elements.at(id);
      designed_.push_back({e.left, e.top, e.width, e.height, e.font_size});
    }
    try {
      Form_Load(w);
      // What the game made of the player's tree at its first start.
      page_written();
      frames_ = std::make_unique<FrameRenderer>(renderer_, pictures_, fonts_);
      loop_ = std::make_unique<LoopStep>(w, window_, renderer_, *frames_, clock_, &player_);
      loop_->leave_sound_to_owner();
      loop_->take_text_eagerly();
      loop_->show();
      if (!w.startup_notice.empty()) report(ReportKind::Warning, w.startup_notice);
    } catch (const FatalError& e) {
      report(ReportKind::Error, e.what());
    } catch (const std::exception& e) {
      report(ReportKind::Error, std::string("errore imprevisto: ") + e.what());
    }
    SDL_AddEventWatch(event_came, this);
    schedule(0);
  }

  // The page's second package (the card faces and the sounds) is in the
  // tree, or could not be had (`ok` false: the game then meets the missing
  // files as it would on the desktop).
  void later_arrived(bool ok) {
    if (later_arrived_) return;
    later_arrived_ = true;
    if (!ok) write_text("Tramberla: avviso: le figure delle carte e i suoni non sono arrivati\n", true);
    if (holding_) page_waiting_for_later(0);
    holding_ = false;
    if (painted_) open_sound_after_paint();
    schedule(0);
  }

  void resized(int width, int height) {
    if (ended_) return;
    screen_.follow(width, height);
    SDL_SetWindowSize(window_, screen_.size.width, screen_.size.height);
    fit_canvas();
    if (window_state_ && loop_) {
      Window& w = *window_state_;
      for (int id = 0; id < w.elements.size() && id < static_cast<int>(designed_.size()); ++id) {
        Element& e = w.elements.edit(id);
        const Geometry& g = designed_[static_cast<size_t>(id)];
        e.left = g.left;
        e.top = g.top;
        e.width = g.width;
        e.height = g.height;
        e.font_size = g.font_size;
      }
      Ridimensiona(w);
      frames_->forget_textures();
      loop_->redraw_all();
    }
    if (report_) report_->layout = {};
    schedule(0);
  }

  // A player without a keyboard has the page's own controls (web/): a
  // field over the name box that the system's keyboard types into, and a
  // button that starts the game. They come here as the box's click, its
  // typing and Enter would.
  void box_tapped() {
    from_page([](Window& w) {
      if (start_waits(w) && !box_takes_keys(w)) deliver_click(w, w.ids.TxtGiocatore);
    });
  }

  // The field's text and selection (offsets in bytes of its UTF-8) take
  // the box's place whole: the system's keyboard corrects and completes
  // words anywhere in it, not at its end alone.
  void name_typed(size_t caret, size_t anchor) {
    from_page([caret, anchor](Window& w) {
      if (!box_takes_keys(w)) return;
      std::string text(static_cast<size_t>(std::max(0, page_field_bytes())) + 1, '\0');
      page_field_text(text.data(), static_cast<int>(text.size()));
      text.resize(text.find('\0'));
      if (text == w.elements.at(w.ids.TxtGiocatore).caption && caret == w.caret && anchor == w.anchor) return;
      text_box_select_all(w);
      deliver_text(w, text);
      text_box_place_caret(w, anchor, false);
      text_box_place_caret(w, caret, true);
    });
  }

  // Enter in the name box, given the box first if it has not got it. The
  // Enter is the keyboard's own, in the queue: it waits for the card faces
  // as a key pressed would (next_event).
  void play() {
    from_page([this](Window& w) {
      if (!start_waits(w)) return;
      if (!box_takes_keys(w)) deliver_click(w, w.ids.TxtGiocatore);
      SDL_Event enter{};
      enter.type = SDL_KEYDOWN;
      enter.key.windowID = SDL_GetWindowID(window_);
      enter.key.state = SDL_PRESSED;
      enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
      enter.key.keysym.sym = SDLK_RETURN;
      SDL_PushEvent(&enter);
    });
  }

  const std::string& name() const {
    static const std::string none;
    return window_state_ ? window_state_->elements.at(window_state_->ids.TxtGiocatore).caption : none;
  }

  // What the page's controls follow: whether the start screen waits for
  // its player, and where its name box is, in CSS pixels.
  void tell_page() {
    BoxOnPage now;
    if (!ended_ && !report_ && loop_ && start_waits(*window_state_)) {
      const Window& w = *window_state_;
      now.waiting = true;
      now.takes_keys = box_takes_keys(w);
      now.rect = pixel_rect(w.elements, w.ids.TxtGiocatore);
      const SDL_Rect panel = pixel_rect(w.elements, w.ids.FraCasella);
      now.panel_right = panel.x + panel.w;
      now.font_px = w.elements.at(w.ids.TxtGiocatore).font_size * 4 / 3;
      now.css = screen_.css;
    }
    if (now == told_) return;
    told_ = now;
    const double kx = static_cast<double>(screen_.css.width) / screen_.size.width;
    const double ky = static_cast<double>(screen_.css.height) / screen_.size.height;
    page_name_box(now.waiting, now.takes_keys, now.rect.x * kx, now.rect.y * ky, now.rect.w * kx, now.rect.h * ky,
                  now.panel_right * kx, now.font_px * ky);
  }

 private:
  struct BoxOnPage {
    bool waiting = false, takes_keys = false;
    SDL_Rect rect{};
    int panel_right = 0;
    float font_px = 0;
    PixelSize css{};
    bool operator==(const BoxOnPage& o) const {
      return waiting == o.waiting && takes_keys == o.takes_keys && SDL_RectEquals(&rect, &o.rect) &&
             panel_right == o.panel_right && font_px == o.font_px && css.width == o.css.width &&
             css.height == o.css.height;
    }
  };

  // Between games, with no question over the window: what Enter in the
  // name box would start a game from.
  static bool start_waits(const Window& w) { return box_can_take_focus(w); }

  template <class Action>
  void from_page(Action action) {
    if (ended_ || report_ || !loop_) return;
    try {
      action(*window_state_);
    } catch (const FatalError& e) {
      report(ReportKind::Error, e.what());
    } catch (const std::exception& e) {
      report(ReportKind::Error, std::string("errore imprevisto: ") + e.what());
    }
    schedule(0);
  }

  // The canvas as big on the page as the window's inside, whatever its
  // pixels: SDL takes a click's place on it in proportion.
  void fit_canvas() { emscripten_set_element_css_size("#canvas", screen_.css.width, screen_.css.height); }

  static int event_came(void* self, SDL_Event* event) {
    // Every poll of the queue pushes its end marker: no news.
    if (event->type == SDL_POLLSENTINEL) return 0;
    static_cast<Page*>(self)->schedule(0);
    return 0;
  }
  static void step_due(void* self) {
    Page& page = *static_cast<Page*>(self);
    page.timeout_ = 0;
    page.step();
    page.tell_page();
  }

  // The next step in `delay_ms`, unless one comes sooner already.
  void schedule(int64_t delay_ms) {
    if (ended_) return;
    const double when = emscripten_get_now() + static_cast<double>(delay_ms);
    if (timeout_ != 0) {
      if (when >= scheduled_for_) return;
      emscripten_clear_timeout(timeout_);
    }
    scheduled_for_ = when;
    timeout_ = emscripten_set_timeout(step_due, static_cast<double>(delay_ms), this);
  }

  void step() {
    if (ended_) return;
    try {
      if (report_) {
        show_report();
        return;
      }
      SDL_Event event;
      while (next_event(event)) {
        if (loop_->handle(event)) return leave();
      }
      if (loop_->timers_due()) return leave();
      const double drawing_since = emscripten_get_now();
      if (loop_->present()) {
        page_frame_shown(emscripten_get_now() - drawing_since);
        painted_ = true;
        if (later_arrived_) open_sound_after_paint();
      }
      if (const std::optional<int64_t> deadline = loop_->deadline()) {
        schedule(std::max<int64_t>(0, *deadline - clock_.now_ms()));
      }
    } catch (const FatalError& e) {
      report(ReportKind::Error, e.what());
    } catch (const std::exception& e) {
      report(ReportKind::Error, std::string("errore imprevisto: ") + e.what());
    }
  }

  // The next event for the game. Enter is what starts a game, and a game
  // needs the card faces: while they are still on their way, Enter and
  // whatever comes after it wait here, in order, and the page says why.
  bool next_event(SDL_Event& event) {
    for (;;) {
      if (!holding_ && !held_.empty()) {
        event = held_.front();
        held_.pop_front();
        return true;
      }
      if (!SDL_PollEvent(&event)) return false;
      if (!holding_ && !later_arrived_ && event.type == SDL_KEYDOWN &&
          (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
        holding_ = true;
        page_waiting_for_later(1);
      }
      if (!holding_) return true;
      held_.push_back(event);
    }
  }

  // On the console and drawn in the canvas, with its button; an error ends
  // the game once the player has read it.
  void report(ReportKind kind, const std::string& text) {
    write_text("Tramberla: " + text + "\n", true);
    if (kind == ReportKind::Error) page_error(text.c_str());
    report_ = Report{kind, text};
    SDL_StopTextInput();
    // What the player typed or clicked before the report appeared is no
    // answer to it.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    SDL_FlushEvents(SDL_FINGERDOWN, SDL_MULTIGESTURE);
    schedule(0);
  }

  void show_report() {
    Report& r = *report_;
    SDL_Event event;
    bool dismissed = false;
    while (SDL_PollEvent(&event)) {
      if (r.layout.button.w > 0 && dismisses_report(event, r.layout.button)) dismissed = true;
    }
    if (dismissed) {
      const bool error = r.kind == ReportKind::Error || !loop_;
      report_.reset();
      if (error) return leave();
      loop_->redraw_all();
      schedule(0);
      return;
    }
    if (r.layout.button.w > 0) return;  // on the screen, waiting for its answer
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat));
    if (!surface || !paint_report(surface.get(), fonts_, r.kind, "Tramberla", r.text, r.layout)) {
      if (r.kind == ReportKind::Error || !loop_) return leave();  // the page shows it instead
      report_.reset();
      schedule(0);
      return;
    }
    const TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    SDL_RenderCopy(renderer_, texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    page_frame_shown(0);
  }

  // A browser's AudioContext takes the better part of a second to start
  // (its audio service is started for it), and the page paints only after
  // the step that drew the frame ends: the sound device opens in a task of
  // its own once that paint is done and the sounds' files have arrived, so
  // the splash waits for nothing. What was asked to sound meanwhile sounds
  // then, as on the desktop.
  void open_sound_after_paint() {
    if (std::exchange(sound_asked_, true)) return;
    emscripten_request_animation_frame(
        [](double, void* self) {
          emscripten_set_timeout(
              [](void* page) {
                Page& p = *static_cast<Page*>(page);
                if (p.ended_) return;
                p.player_.open_device();
                p.schedule(0);
              },
              0, self);
          return EM_FALSE;
        },
        this);
  }

  // The game closed its window: the page says goodbye in its place (a page
  // cannot close itself). The settings were saved on the way.
  void leave() {
    ended_ = true;
    if (timeout_ != 0) emscripten_clear_timeout(timeout_);
    timeout_ = 0;
    SDL_DelEventWatch(event_came, this);
    SDL_StopTextInput();
    if (player_.has_device()) {
      Mix_HaltChannel(-1);
      Mix_HaltMusic();
      Mix_CloseAudio();
    }
    page_goodbye();
  }

  SdlClock clock_;
  PageScreen screen_;
  // Opened once the first frame is painted and the sounds have arrived
  // (open_sound_after_paint).
  MixerPlayer player_{MixerPlayer::Opening::later};
  SdlPictures pictures_;
  PageFiles files_;
  std::unique_ptr<PlayerDataFolder> player_data_ = native_player_folder(kPlayerFolder);
  // The browser's own speech synthesis, untouched until the game first speaks.
  std::unique_ptr<Speech> speech_ = system_speech();
  Platform platform_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  FontCache fonts_;
  std::unique_ptr<Window> window_state_;
  std::vector<Geometry> designed_;
  std::unique_ptr<FrameRenderer> frames_;
  std::unique_ptr<LoopStep> loop_;
  std::optional<Report> report_;
  long timeout_ = 0;
  double scheduled_for_ = 0;
  bool ended_ = false;
  bool sound_asked_ = false;
  BoxOnPage told_;
  bool painted_ = false;
  bool later_arrived_ = false;
  // Events kept back until the card faces arrive (next_event).
  bool holding_ = false;
  std::deque<SDL_Event> held_;
};

// Lives as long as the page.
Page* g_page = nullptr;

}  // namespace
}  // namespace tramberla::sdl

// The page's second package has arrived (`ok`), or could not be had.
extern "C" EMSCRIPTEN_KEEPALIVE void tramberla_later_arrived(int ok) {
  if (tramberla::sdl::g_page) tramberla::sdl::g_page->later_arrived(ok != 0);
}

// The page tells the game that the browser's window changed size.
extern "C" EMSCRIPTEN_KEEPALIVE void tramberla_resized(int width, int height) {
  if (tramberla::sdl::g_page) tramberla::sdl::g_page->resized(width, height);
}

// The page's controls for a player without a keyboard (Page::box_tapped).
extern "C" EMSCRIPTEN_KEEPALIVE void tramberla_box_tapped() {
  if (tramberla::sdl::g_page) tramberla::sdl::g_page->box_tapped();
}
extern "C" EMSCRIPTEN_KEEPALIVE void tramberla_name_typed(int caret, int anchor) {
  if (tramberla::sdl::g_page) {
    tramberla::sdl::g_page->name_typed(static_cast<size_t>(std::max(0, caret)),
                                       static_cast<size_t>(std::max(0, anchor)));
  }
}
extern "C" EMSCRIPTEN_KEEPALIVE void tramberla_play() {
  if (tramberla::sdl::g_page) tramberla::sdl::g_page->play();
}
// The name in the box, for the page's field to start from.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tramberla_name() {
  return tramberla::sdl::g_page ? tramberla::sdl::g_page->name().c_str() : "";
}

// Whether the leaderboard file that the page put in the tree under
// "/caricata/" (a file the player uploaded) is one the game would start
// with: empty when it is, else the reason, as the game would report it. The
// page asks before it puts the file in place of the kept one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tramberla_leaderboard_problem() {
  using namespace tramberla;
  static std::string problem;
  problem.clear();
  try {
    sdl::SdlClock clock;
    NativeFiles files;
    Platform platform{.clock = &clock, .files = &files};
    Window w(platform);
    w.data_root = "/caricata/";
    CaricaClassifica(w);
  } catch (const FatalError& e) {
    problem = e.what();
  } catch (const std::exception& e) {
    problem = std::string("errore imprevisto: ") + e.what();
  }
  return problem.c_str();
}

int main() {
  using namespace tramberla::sdl;
  SDL_SetMainReady();
  // Emscripten's C library starts with a mask of 0777, which would make
  // every file the game creates unreadable to itself.
  ::umask(022);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    const std::string report = std::string("impossibile disegnare nella pagina: ") + SDL_GetError();
    write_text("Tramberla: " + report + "\n", true);
    page_error(report.c_str());
    return 1;
  }
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  TTF_Init();
  g_page = new Page();
  if (!g_page->open()) {
    const std::string report = std::string("impossibile disegnare nella pagina: ") + SDL_GetError();
    write_text("Tramberla: " + report + "\n", true);
    page_error(report.c_str());
    return 1;
  }
  g_page->start();
  // The page goes on after main: its steps come from the browser.
  emscripten_exit_with_live_runtime();
  return 0;
}
