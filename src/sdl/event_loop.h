// The game's one thread: sleep until the next input or the next timer
// deadline, hand the event to the logic, redraw when something changed.
#pragma once

#include "base/platform.h"
#include "sdl/audio/mixer.h"
#include "sdl/drawing/renderer.h"
#include "window/window.h"

namespace tramberla::sdl {

enum class LoopEnd {
  Unloaded,       // the game closed its window (after saving)
  ClosedOutside,  // the window manager, Alt+F4 or the session asked to close
};

// Shows the window and runs until it closes. A FatalError from a handler
// goes through to the caller.
LoopEnd run_event_loop(Window& w, SDL_Window* window, SDL_Renderer* renderer, FrameRenderer& frames, const Clock& clock,
                       MixerPlayer* audio);

}  // namespace tramberla::sdl
