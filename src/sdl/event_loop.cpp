#include "sdl/event_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "sdl/input.h"
#include "shell/shell.h"

namespace tramberla::sdl {
namespace {

// What a frame shows besides the element table.
struct Drawn {
  uint64_t revision = std::numeric_limits<uint64_t>::max();
  bool focus = false;
  size_t caret = 0;
  bool operator==(const Drawn&) const = default;
};

Drawn current(const Window& w) { return {w.elements.revision(), w.box_has_focus, w.box_has_focus ? w.caret : 0}; }

// For the start-up benchmark: the wall-clock moment the first frame is on
// screen, which the harness compares with the moment it started us.
void report_first_frame() {
  if (!std::getenv("TRAMBERLA_BENCH_FIRST_FRAME")) return;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::fprintf(stderr, "first-frame %lld.%09ld\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec);
}

void follow_text_input(const Window& w) {
  const bool want = w.box_has_focus && clickable(w, w.ids.TxtGiocatore);
  if (want != static_cast<bool>(SDL_IsTextInputActive())) {
    if (want) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
}

}  // namespace

LoopEnd run_event_loop(Window& w, SDL_Window* window, SDL_Renderer* renderer, FrameRenderer& frames, const Clock& clock,
                       MixerPlayer* audio) {
  SDL_StopTextInput();
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  Drawn drawn;
  bool first = true;
  bool force = true;
  for (;;) {
    follow_text_input(w);
    if (force || current(w) != drawn) {
      frames.draw(w);
      SDL_RenderPresent(renderer);
      drawn = current(w);
      force = false;
      if (first) report_first_frame();
      first = false;
    }

    // Sleep until the next event or the nearest timer deadline, not longer.
    const std::optional<int64_t> deadline = w.timers.next_deadline();
    SDL_Event event;
    bool got;
    if (deadline) {
      const int64_t wait = std::clamp<int64_t>(*deadline - clock.now_ms(), 0, 1 << 30);
      got = wait == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, static_cast<int>(wait));
    } else {
      got = SDL_WaitEvent(&event);
    }
    while (got) {
      if (handle_input(w, event)) return LoopEnd::ClosedOutside;
      if (audio) audio->on_event(event);
      if (event.type == SDL_WINDOWEVENT) {
        const auto e = event.window.event;
        if (e == SDL_WINDOWEVENT_EXPOSED || e == SDL_WINDOWEVENT_SHOWN || e == SDL_WINDOWEVENT_RESTORED ||
            e == SDL_WINDOWEVENT_SIZE_CHANGED) {
          force = true;
        }
      } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        frames.cache().clear();
        force = true;
      }
      if (w.closed) return LoopEnd::Unloaded;
      got = SDL_PollEvent(&event);
    }
    deliver_due_timers(w, clock.now_ms());
    if (w.closed) return LoopEnd::Unloaded;
  }
}

}  // namespace tramberla::sdl
