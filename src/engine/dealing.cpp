#include "audio/sounds.h"
#include "engine/engine.h"
#include "window/window.h"

namespace tramberla {

void cmdAvvia_Click(Window& w) {
  w.state.lblNumero.fill(false);
  cmdScegli6_Click(w);
}

// One draw per repetition; a repeated article is simply drawn again.
void cmdScegli6_Click(Window& w) {
  GameState& g = w.state;
  for (;;) {
    const int n = NumeroCasuale(w, kDeck);
    if (g.lblNumero[n]) continue;
    g.lblNumero[n] = true;
    if (g.lblScelti[0].value != kArticles) {
      g.lblScelti[0].value += 1;
      g.lblScelti[g.lblScelti[0].value].value = n;
      continue;
    }
    // The seventh distinct draw only closes the choice: it is marked but not
    // used, exactly like every further repetition would be.
    g.lblScelti[0].value = 0;
    for (int i = 1; i <= kArticles; ++i) {
      g.lblScelti[6 + i].value = g.lblScelti[i].value;
      g.lblScelti[12 + i].value = g.lblScelti[i].value;
    }
    break;
  }
  cmdDistribuisci_Click(w);
}

void cmdDistribuisci_Click(Window& w) {
  GameState& g = w.state;
  for (;;) {
    const int k = NumeroCasuale(w, kSlots);
    if (!g.lblScelti[k].mark) {
      g.lblScelti[k].mark = true;
      g.lblCarta[0].value += 1;
      g.lblCarta[g.lblCarta[0].value].value = g.lblScelti[k].value;
      continue;
    }
    if (g.lblCarta[0].value == kSlots) {
      g.lblCarta[0].value = 0;
      for (int i = 1; i <= kSlots; ++i) g.lblScelti[i].mark = false;
      return;
    }
  }
}

void TmrDistribuisci_Timer(Window& w) {
  GameState& g = w.state;
  const int n = ++g.lblDistribuisci;
  w.show(w.ids.ShpCarta[n]);
  w.show(w.ids.ImgCarta[n]);
  if (w.sound_on()) SuonaMazzo(w);
  if (n == kSlots) {
    if (w.sound_on()) SuonaCanale(w, NumeroCasuale(w, 2) == 1 ? kChannelGioca1 : kChannelGioca2);
    g.lblDistribuisci = 0;
    g.lblPuoiGiocare = true;
    w.stop_timer(TimerId::TmrDistribuisci);
  }
}

}  // namespace tramberla
