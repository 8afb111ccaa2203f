// The game's one thread: sleep until the next input or the next timer
// deadline, hand the event to the logic, redraw when something changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "base/platform.h"
#include "sdl/audio/mixer.h"
#include "sdl/drawing/renderer.h"
#include "sdl/input.h"
#include "window/window.h"

namespace tramberla::sdl {

enum class LoopEnd {
  Unloaded,       // the game closed its window (after saving)
  ClosedOutside,  // the window manager, Alt+F4 or the session asked to close
};

class CaretBlink;
struct Drawn;

// The loop's parts, for a loop that sleeps in SDL (the desktop's, below) and
// for one that the browser calls back (the page's): the frame drawn when
// something changed, one event handed to the game, the timers that are due,
// and when the next of them is.
class LoopStep {
 public:
  LoopStep(Window& w, SDL_Window* window, SDL_Renderer* renderer, FrameRenderer& frames, const Clock& clock,
           MixerPlayer* audio);
  ~LoopStep();
  LoopStep(const LoopStep&) = delete;
  LoopStep& operator=(const LoopStep&) = delete;

  void show();
  // Draws and presents a frame when something changed since the last one;
  // whether a whole frame went to the screen.
  bool present();
  // The next timer's or the caret's deadline on the clock; nullopt when only
  // input can change anything.
  std::optional<int64_t> deadline() const;
  // One event; the end of the loop when it brought one.
  std::optional<LoopEnd> handle(const SDL_Event& event);
  // The timers whose deadline has passed.
  std::optional<LoopEnd> timers_due();
  // The next frame is drawn whole.
  void redraw_all() { force_ = true; }
  bool first_frame_shown() const { return !first_; }
  // The sound device is opened by whoever runs the loop, not at the first
  // frame (a page opens it only after the browser has painted that frame).
  void leave_sound_to_owner() { open_sound_ = false; }
  // Text is taken from the system whenever the name box could take it, not
  // only once it has the focus. In a page the letters typed right after the
  // click that gives the box its focus come in before the game has seen
  // that click (the browser keeps no text for later), and a page has no
  // input method that this would wake.
  void take_text_eagerly() { eager_text_ = true; }

 private:
  Window& w_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  FrameRenderer& frames_;
  const Clock& clock_;
  MixerPlayer* audio_;
  SdlClipboard clipboard_;
  InputContext input_;
  std::unique_ptr<CaretBlink> blink_;
  std::unique_ptr<Drawn> drawn_;
  SDL_Rect told_caret_{};
  bool frame_stays_;
  bool first_ = true;
  bool force_ = true;
  bool open_sound_ = true;
  bool eager_text_ = false;
};

// Shows the window and runs until it closes. A FatalError from a handler
// goes through to the caller.
LoopEnd run_event_loop(Window& w, SDL_Window* window, SDL_Renderer* renderer, FrameRenderer& frames, const Clock& clock,
                       MixerPlayer* audio);

}  // namespace tramberla::sdl
