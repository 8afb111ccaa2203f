#include "game/game.h"
#include "speech/speech.h"
#include "window/window.h"

namespace tramberla {
namespace {

// The timers of a game: its clock, the deal, turning back and removal. The
// playlist's countdown runs on with the music it follows; the splash and the
// farewell belong to no game.
constexpr TimerId kGameTimers[] = {TimerId::TmrDistribuisci, TimerId::TmrTempo,          TimerId::TmrAspettaRicopri,
                                   TimerId::TmrRicopri,      TimerId::TmrAspettaElimina, TimerId::TmrElimina};

}  // namespace

bool game_under_way(const Window& w) {
  if (w.table.open) return true;
  for (TimerId id : kGameTimers) {
    if (w.timers.running(id)) return true;
  }
  return false;
}

void deliver_focus(Window& w, bool has_focus) {
  // Back in the window the game waits for the player's click or key: the
  // focus may come back long before the player looks at the table.
  if (has_focus || w.paused || !game_under_way(w)) return;
  const long long now = w.platform.clock->now_ms();
  for (TimerId id : kGameTimers) w.timers.pause(id, now);
  w.paused = true;
  w.show(w.ids.FraPausa);
  hush(w);
}

bool resume_on_input(Window& w) {
  // Clicks and keys reach the window only from a player who is in it.
  if (!w.paused) return false;
  const long long now = w.platform.clock->now_ms();
  for (TimerId id : kGameTimers) w.timers.resume(id, now);
  w.paused = false;
  w.hide(w.ids.FraPausa);
  return true;
}

}  // namespace tramberla
