#include "audio/sounds.h"
#include "engine/engine.h"
#include "window/window.h"

namespace tramberla {

void ImgCarta_Click(Window& w, int index) {
  GameState& g = w.state;
  if (!g.lblPuoiGiocare || g.lblCarta[index].mark) {
    if (w.sound_on()) SuonaCanale(w, kChannelTic);
    return;
  }
  g.lblCarta[index].mark = true;
  if (!g.lblTempo.mark) {
    g.lblTempo.mark = true;
    w.start_timer(TimerId::TmrTempo);
  }
  const int n = ++g.lblNClick;
  const int card = g.lblCarta[index].value;
  w.set_picture(w.ids.ImgCarta[index], face_path(w, card));
  g.lblClick[n] = index;
  const double price = 2 * g.lblPrezzo[index];
  g.lblPrezzo[index] = price;
  g.lblPrezzo[0] += price;

  const bool sound = w.sound_on();
  if (n == 1) {
    g.lblPrimoClick = card;
    if (sound) SuonaCarta(w);
  } else if (n == 2) {
    if (card == g.lblPrimoClick) {
      if (sound) SuonaSi2(w);
    } else {
      g.lblPuoiGiocare = false;
      g.lblSulTavolo = 2;
      w.start_timer(TimerId::TmrAspettaRicopri);
      if (sound) SuonaCarta(w);
    }
  } else if (card == g.lblPrimoClick) {
    g.lblSulTavolo = 3;
    g.lblPuoiGiocare = false;
    w.start_timer(TimerId::TmrAspettaElimina);
    if (sound) SuonaSi1(w);
  } else {
    g.lblPuoiGiocare = false;
    g.lblSulTavolo = 3;
    w.start_timer(TimerId::TmrAspettaRicopri);
    if (sound) SuonaNo(w);
  }
}

}  // namespace tramberla
