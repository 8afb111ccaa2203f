#include "sdl/event_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "game/game.h"
#include "sdl/drawing/name_box.h"
#include "sdl/input.h"
#include "sdl/speech/voice_worker.h"

namespace tramberla::sdl {

// What a frame shows besides the element table.
struct Drawn {
  uint64_t revision = std::numeric_limits<uint64_t>::max();
  bool focus = false;
  size_t caret = 0, anchor = 0;
  std::string preedit;
  int scroll = 0;
  bool blinked_off = false;
  KeyboardCursor cursor;
  ExitChoice exit_choice;
  bool operator==(const Drawn&) const = default;
};

namespace {

bool only_the_blink_changed(Drawn now, const Drawn& before) {
  if (now.blinked_off == before.blinked_off) return false;
  now.blinked_off = before.blinked_off;
  return now == before;
}

Drawn current(const Window& w) {
  Drawn d{w.elements.revision(), false, 0, 0, {}, w.box_scroll, false, w.cursor, w.exit_choice};
  if (w.box_has_focus) {
    d.focus = true;
    d.caret = w.caret;
    d.anchor = w.anchor;
    d.preedit = w.preedit;
    d.blinked_off = w.caret_blinked_off;
  }
  return d;
}

}  // namespace

// The caret blinks while the box takes keys, half a second on and half a
// second off, and shows at once whenever the player does something there.
// Like the desktop's own text fields it stops blinking, shown, once the
// box has been left alone for a while: a blink costs a frame, and a game
// waiting for its player must not keep the processor busy.
class CaretBlink {
 public:
  static constexpr int64_t kHalfPeriodMs = 500;
  static constexpr int64_t kBlinkForMs = 10000;

  void follow(Window& w, int64_t now) {
    if (!box_takes_keys(w)) {
      w.caret_blinked_off = false;
      due_.reset();
      last_.reset();
      return;
    }
    const Edit edit{w.elements.at(w.ids.TxtGiocatore).revision, w.caret, w.anchor, w.preedit};
    if (edit != last_) {
      last_ = edit;
      since_ = now;
      w.caret_blinked_off = false;
      due_ = now + kHalfPeriodMs;
    } else if (due_ && now >= *due_) {
      const bool stop = now - since_ >= kBlinkForMs && w.caret_blinked_off;
      w.caret_blinked_off = !w.caret_blinked_off;
      due_ = stop ? std::nullopt : std::optional<int64_t>(now + kHalfPeriodMs);
    }
  }
  std::optional<int64_t> due() const { return due_; }

 private:
  struct Edit {
    uint64_t revision = 0;
    size_t caret = 0, anchor = 0;
    std::string preedit;
    bool operator==(const Edit&) const = default;
  };
  std::optional<Edit> last_;
  int64_t since_ = 0;
  std::optional<int64_t> due_;
};

namespace {

// For the start-up benchmark: the wall-clock moment the first frame is on
// screen, which the harness compares with the moment it started us.
void report_first_frame() {
  if (!std::getenv("TRAMBERLA_BENCH_FIRST_FRAME")) return;
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds);
  std::fprintf(stderr, "first-frame %lld.%09lld\n", static_cast<long long>(seconds.count()),
               static_cast<long long>(nanoseconds.count()));
}

// The input method works while the box takes text (or, `eager`, while it
// could), and puts its candidates beside the caret.
void follow_text_input(Window& w, FontCache& fonts, SDL_Rect& told, bool eager) {
  const SDL_Rect caret = follow_caret(w, fonts);
  const bool want = box_takes_keys(w) || (eager && box_can_take_focus(w));
  if (want != static_cast<bool>(SDL_IsTextInputActive())) {
    if (want) {
      SDL_StartTextInput();
      told = {};
    } else {
      SDL_StopTextInput();
    }
  }
  if (want && !SDL_RectEquals(&caret, &told)) {
    SDL_Rect rect = caret;
    SDL_SetTextInputRect(&rect);
    told = caret;
  }
}

// The software renderer draws straight into the window's own pixels, which
// stay as they are between frames: there a blink redraws the box alone and
// sends only its rectangle to the screen. Other renderers give no such
// promise about the frame behind the one shown, so they get a whole frame.
bool keeps_its_frame(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

void draw_box_alone(const Window& w, SDL_Window* window, SDL_Renderer* renderer, FrameRenderer& frames) {
  const SDL_Rect r = frames.redraw(w, w.ids.TxtGiocatore);
  SDL_RenderFlush(renderer);
  SDL_UpdateWindowSurfaceRects(window, &r, 1);
}

std::optional<int64_t> earliest(std::optional<int64_t> a, std::optional<int64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

LoopStep::LoopStep(Window& w, SDL_Window* window, SDL_Renderer* renderer, FrameRenderer& frames, const Clock& clock,
                   MixerPlayer* audio)
    : w_(w),
      window_(window),
      renderer_(renderer),
      frames_(frames),
      clock_(clock),
      audio_(audio),
      input_{&frames.fonts(), &clipboard_},
      blink_(std::make_unique<CaretBlink>()),
      drawn_(std::make_unique<Drawn>()),
      frame_stays_(keeps_its_frame(renderer)) {}

LoopStep::~LoopStep() = default;

void LoopStep::show() {
  SDL_StopTextInput();
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

bool LoopStep::present() {
  follow_text_input(w_, frames_.fonts(), told_caret_, eager_text_);
  blink_->follow(w_, clock_.now_ms());
  if (!force_ && box_takes_keys(w_) && only_the_blink_changed(current(w_), *drawn_) && frame_stays_) {
    draw_box_alone(w_, window_, renderer_, frames_);
    *drawn_ = current(w_);
    return false;
  }
  if (!force_ && current(w_) == *drawn_) return false;
  frames_.draw(w_);
  SDL_RenderPresent(renderer_);
  *drawn_ = current(w_);
  force_ = false;
  if (first_) report_first_frame();
  // The splash is on the screen: now the sound, whose device takes a
  // while to open (the welcome is heard from here).
  if (first_ && audio_ && open_sound_) audio_->open_device();
  if (first_) frames_.first_frame_shown();
  first_ = false;
  return true;
}

std::optional<int64_t> LoopStep::deadline() const { return earliest(w_.timers.next_deadline(), blink_->due()); }

std::optional<LoopEnd> LoopStep::handle(const SDL_Event& event) {
  if (handle_input(w_, event, input_)) {
    deliver_close(w_);
    return LoopEnd::ClosedOutside;
  }
  if (audio_) audio_->on_event(event);
  if (event.type == SDL_WINDOWEVENT) {
    const auto e = event.window.event;
    if (e == SDL_WINDOWEVENT_EXPOSED || e == SDL_WINDOWEVENT_SHOWN || e == SDL_WINDOWEVENT_RESTORED ||
        e == SDL_WINDOWEVENT_SIZE_CHANGED) {
      force_ = true;
    }
  } else if (event.type == no_voice_event()) {
    // Where a seeing helper finds it (the task bar, the window list)
    // without a box that would stop the game: standard error has it in full.
    SDL_SetWindowTitle(window_, kNoVoiceTitle);
  } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
    frames_.forget_textures();
    force_ = true;
  }
  if (w_.closed) return LoopEnd::Unloaded;
  return std::nullopt;
}

std::optional<LoopEnd> LoopStep::timers_due() {
  // "Sì" has just started the closing timer: the farewell fades out by its tick.
  if (audio_ && w_.timers.running(TimerId::TmrEsci)) audio_->fade_out_within(w_.timers.period_ms(TimerId::TmrEsci));
  deliver_due_timers(w_, clock_.now_ms());
  if (w_.closed) return LoopEnd::Unloaded;
  return std::nullopt;
}

LoopEnd run_event_loop(Window& w, SDL_Window* window, SDL_Renderer* renderer, FrameRenderer& frames, const Clock& clock,
                       MixerPlayer* audio) {
  LoopStep step(w, window, renderer, frames, clock, audio);
  step.show();
  for (;;) {
    step.present();

    // Sleep until the next event or the nearest timer deadline, not longer.
    const std::optional<int64_t> deadline = step.deadline();
    SDL_Event event;
    bool got;
    if (deadline) {
      const int64_t wait = std::clamp<int64_t>(*deadline - clock.now_ms(), 0, 1 << 30);
      got = wait == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, static_cast<int>(wait));
    } else {
      got = SDL_WaitEvent(&event);
    }
    while (got) {
      if (const std::optional<LoopEnd> end = step.handle(event)) return *end;
      got = SDL_PollEvent(&event);
    }
    if (const std::optional<LoopEnd> end = step.timers_due()) return *end;
  }
}

}  // namespace tramberla::sdl
