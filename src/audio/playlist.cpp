/*
 * Keeps the shuffled order of the tunes in `w.playlist` and plays through it. `cmdMusiche_Click`
 * clears the order and refills it. `cmdSuona_Click` closes the current tune, moves to the next
 * position, and starts that tune with its playing time as a count-down. `TmrRetro_Timer` counts
 * that down and calls `cmdSuona_Click` at zero. `stop_playlist` ends both the timer and the tune.
 */
#include "audio/playlist.h"

#include "audio/sounds.h"
#include "audio/tune_lengths.h"
#include "window/window.h"

namespace tramberla {
namespace {

static_assert(kTuneSeconds.size() == kTunes);

// Before the first tune no position names a tune.
int current_tune(const Playlist& p) { return p.position == Playlist::kNotStarted ? kNoTune : p.order[p.position]; }

void close_current_tune(Window& w) {
  const int t = current_tune(w.playlist);
  if (t != kNoTune) w.platform.player->command(tune_channel(t), "Close");
}

}  // namespace

int tune_seconds(int tune) { return kTuneSeconds[tune]; }

void cmdMusiche_Click(Window& w) {
  w.playlist.placed_count = 0;
  w.playlist.placed.fill(false);
  cmdScegliMusiche_Click(w);
}

void cmdScegliMusiche_Click(Window& w) {
  Playlist& p = w.playlist;
  // Draws until every tune is placed; a draw that hits a placed tune is thrown away. So the order
  // holds each tune once, and the loop returns only once `placed_count` reaches `kTunes`.
  for (;;) {
    const int tune = random_index(w, kTunes);
    if (!p.placed[tune]) {
      p.placed[tune] = true;
      p.order[p.placed_count] = tune;
      p.placed_count += 1;
    } else if (p.placed_count == kTunes) {
      return;
    }
  }
}

// After the last position the first comes again.
void cmdSuona_Click(Window& w) {
  Playlist& p = w.playlist;
  close_current_tune(w);
  // Wraps from the last position to the first: with 17 tunes, position 16 becomes (16 + 1) % 17 =
  // 0.
  p.position = (p.position + 1) % kTunes;
  const int tune = p.order[p.position];
  p.seconds_left = tune_seconds(tune);
  SuonaCanale(w, tune_channel(tune));
  w.start_timer(TimerId::TmrRetro);
}

void TmrRetro_Timer(Window& w) {
  Playlist& p = w.playlist;
  // An empty `seconds_left` means no count-down is running, and the tick does nothing.
  if (!p.seconds_left) return;
  *p.seconds_left -= 1;
  if (*p.seconds_left == 0) cmdSuona_Click(w);
}

void stop_playlist(Window& w) {
  w.stop_timer(TimerId::TmrRetro);
  close_current_tune(w);
}

}  // namespace tramberla
