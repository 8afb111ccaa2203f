#include "audio/playlist.h"
#include "audio/sounds.h"
#include "engine/engine.h"
#include "window/window.h"

namespace tramberla {
namespace {

// Both runs, turning back and removal, end the attempt the same way.
void end_run(GameState& g) {
  g.lblClick = {};
  g.lblRicopri = 0;
  g.lblNClick = 0;
  g.lblSulTavolo = 0;
}

void end_game(Window& w, void (*rank_game)(Window&)) {
  GameState& g = w.state;
  if (w.music_on()) stop_playlist(w);
  g.lblTempo.mark = false;
  w.stop_timer(TimerId::TmrTempo);
  g.lblPuoiGiocare = false;
  w.hide(w.ids.FraRegole);
  rank_game(w);
  w.show(w.ids.FraClassifica);
  w.show(w.ids.FraCasella);
  w.set_caption(w.ids.lblScritteVarie[2], kShowRules);
  for (int id : start_screen_elements(w.ids)) w.show(id);
}

}  // namespace

void TmrAspettaRicopri_Timer(Window& w) {
  w.stop_timer(TimerId::TmrAspettaRicopri);
  w.start_timer(TimerId::TmrRicopri);
}

void TmrAspettaElimina_Timer(Window& w) {
  w.stop_timer(TimerId::TmrAspettaElimina);
  w.start_timer(TimerId::TmrElimina);
}

void TmrRicopri_Timer(Window& w) {
  GameState& g = w.state;
  const int k = ++g.lblRicopri;
  const int s = g.lblClick[k];
  g.lblCarta[s].mark = false;
  w.set_picture(w.ids.ImgCarta[s], w.card_back_path(g.lblDorso));
  if (k == g.lblSulTavolo) {
    w.stop_timer(TimerId::TmrRicopri);
    end_run(g);
    g.lblPuoiGiocare = true;
  }
  if (w.sound_on()) SuonaCarta(w);
}

void TmrElimina_Timer(Window& w, void (*rank_game)(Window&)) {
  GameState& g = w.state;
  const int k = ++g.lblRicopri;
  const int s = g.lblClick[k];
  g.lblCarta[s].mark = false;
  w.hide(w.ids.ImgCarta[s]);
  w.set_picture(w.ids.ImgCarta[s], "");
  w.hide(w.ids.ShpCarta[s]);
  if (k == g.lblSulTavolo) {
    w.stop_timer(TimerId::TmrElimina);
    end_run(g);
    g.lblTrisRisolti += 1;
    if (g.lblTrisRisolti != kArticles) {
      g.lblPuoiGiocare = true;
    } else {
      end_game(w, rank_game);
    }
  }
  if (w.sound_on()) SuonaVia(w);
}

void TmrTempo_Timer(Window& w) { w.state.lblTempo.value += 1; }

}  // namespace tramberla
