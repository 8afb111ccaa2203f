/*
 * Shows and runs the exit panel. Esc shows it and reads its question aloud. Answer 1 of lblEsci
 * hides it and resets the exit button. Any other answer disables both answers, says goodbye and
 * starts TmrEsci, whose tick saves the settings and voice before closing the window.
 */
#include "audio/settings.h"
#include "audio/sounds.h"
#include "base/keys.h"
#include "menu/menu.h"
#include "speech/speech.h"
#include "window/window.h"

namespace tramberla {

void Form_KeyDown(Window& w, int key_code, int /*shift*/) {
  if (key_code != keys::kEscape) return;
  w.show(w.ids.FraEsci);
  // Asked again at every Esc: the player may have missed it.
  say(w, w.elements.at(w.ids.lblScritteVarie[9]).caption);
}

void lblEsci_Click(Window& w, int index) {
  const ElementIds& ids = w.ids;
  if (index == 1) {
    w.hide(ids.FraEsci);
    if (w.sound_on()) SuonaSi2(w);
    set_exit_button(w, false);
    return;
  }
  if (w.sound_on()) SuonaCanale(w, kChannelPomvel);
  w.elements.edit(ids.lblEsci[0]).enabled = false;
  w.elements.edit(ids.lblEsci[1]).enabled = false;
  w.set_caption(ids.lblScritteVarie[9], "...ai prossimi acquisti!");
  say(w, w.elements.at(ids.lblScritteVarie[9]).caption);
  w.start_timer(TimerId::TmrEsci);
}

void TmrEsci_Timer(Window& w) {
  // Stopped first, so that the saves and the close happen once and not again at a later tick.
  w.stop_timer(TimerId::TmrEsci);
  SalvaImpostazioni(w);
  SalvaVoce(w);
  w.closed = true;
}

}  // namespace tramberla
