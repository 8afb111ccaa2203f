#include "audio/playlist.h"

#include "audio/sounds.h"
#include "audio/tune_lengths.h"
#include "window/window.h"

namespace tramberla {
namespace {

static_assert(kTuneSeconds.size() == kTunes + 1);

// The tune at the current position; position 0 reads its own text, "0",
// which names no tune.
int current_tune(const GameState& g) {
  const int p = g.lblScelte[0];
  return p == 0 ? 0 : g.lblScelte[p];
}

void close_current_tune(Window& w) {
  const int t = current_tune(w.state);
  if (t >= 1 && t <= kTunes) w.platform.player->command(tune_channel(t), "Close");
}

}  // namespace

int tune_seconds(int tune) { return kTuneSeconds[tune]; }

void cmdMusiche_Click(Window& w) {
  w.state.lblMusica0 = 0;
  w.state.lblMusica.fill(false);
  cmdScegliMusiche_Click(w);
}

void cmdScegliMusiche_Click(Window& w) {
  GameState& g = w.state;
  for (;;) {
    const int b = NumeroCasuale(w, kTunes);
    if (!g.lblMusica[b]) {
      g.lblMusica[b] = true;
      g.lblMusica0 += 1;
      g.lblScelte[g.lblMusica0] = b;
    } else if (g.lblMusica0 == kTunes) {
      return;
    }
  }
}

void cmdSuona_Click(Window& w) {
  GameState& g = w.state;
  close_current_tune(w);
  g.lblScelte[0] += 1;
  if (g.lblScelte[0] == kTunes + 1) g.lblScelte[0] = 1;
  const int n = g.lblScelte[g.lblScelte[0]];
  g.lblDurata = kTuneSeconds[n];
  SuonaCanale(w, tune_channel(n));
  w.start_timer(TimerId::TmrRetro);
}

void TmrRetro_Timer(Window& w) {
  w.state.lblDurata -= 1;
  if (w.state.lblDurata == 0) cmdSuona_Click(w);
}

void stop_playlist(Window& w) {
  w.stop_timer(TimerId::TmrRetro);
  close_current_tune(w);
}

}  // namespace tramberla
