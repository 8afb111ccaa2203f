#include "audio/playlist.h"
#include "audio/settings.h"
#include "audio/sounds.h"
#include "engine/engine.h"
#include "game/game.h"
#include "results/results.h"
#include "window/scaling.h"
#include "window/window.h"

namespace tramberla {
namespace {

// The panels, the corner captions, the table places and the corner cards go
// where the layout designed them, before scaling.
void place_elements(Window& w) {
  const ElementIds& ids = w.ids;
  std::vector<int> placed = {ids.FraSplash, ids.FraClassifica, ids.FraRegole, ids.FraEsci, ids.FraCasella};
  placed.insert(placed.end(), ids.lblScritteVarie.begin(), ids.lblScritteVarie.begin() + 4);
  for (int s = 1; s <= kSlots; ++s) {
    placed.push_back(ids.ShpCarta[s]);
    placed.push_back(ids.ImgCarta[s]);
  }
  for (int i = 0; i < 6; ++i) {
    placed.push_back(ids.ShpIniziale[i]);
    placed.push_back(ids.ImgIniziale[i]);
  }
  for (int id : placed) {
    Element& e = w.elements.edit(id);
    e.left = e.design_left;
    e.top = e.design_top;
  }
}

void show_switch_look(Window& w, int caption, int picture, bool on) {
  w.set_back(caption, on ? colors::kRed : colors::kBlue);
  w.set_picture(picture, w.card_back_path(on ? "R" : "B"));
}

}  // namespace

const char* const kCreditText =
    "Disegni, suoni e musiche sono stati creati apposta per Tramberla. Le figure degli articoli "
    "vengono dal carattere Noto Color Emoji (licenza SIL Open Font), le voci dalla sintesi vocale "
    "eSpeak NG; le musiche sono originali, o temi di Rossini e Vivaldi, di pubblico dominio.";

std::string rules_text() {
  return std::string(
             "Il presente 'Tramberla' è un originale videogame in 'stile Memory' nel quale devi 'comprare' 6 articoli "
             "offerti dal banditore (il computer) al miglior prezzo e impiegando il minor tempo possibile. Per "
             "comprare ciascun 'articolo' devi scoprire tre carte uguali in sequenza (tra le 18 disposte coperte "
             "all'avvio del gioco), e se ciò non avviene le carte da te cliccate si ricopriranno in automatico. "
             "Inizialmente ciascuna carta ti costa solo 1 Euro (virtuale!), ma ad ogni successivo click su di essa "
             "il suo prezzo raddoppierà (da 1 Euro si passerà a 2, poi 4, 8, 16... e così via!).") +
         " Al termine del gioco (quando cioè il tavolo sarà stato liberato da tutte le carte) i risultati della "
         "Partita, se meritevoli di piazzamento, appariranno in due distinte Classifiche: una riguarderà gli "
         "acquisti più convenienti da te effettuati, nell'altra i migliori tempi conseguiti. I 6 articoli di "
         "ogni Partita vengono sempre scelti a caso dal programma, e le loro figure provengono da un mazzo di "
         "40 carte stampato negli anni '50, da tempo fuori commercio e ormai una rarità da collezionisti." +
         " Ricordati che in qualsiasi momento, premendo il pulsante 'Esc' della tastiera, potrai uscire dal gioco "
         "in modo anticipato.";
}

void Form_Load(Window& w) {
  w.random.seed(w.platform.clock->random_seed());
  w.state.lblDir = resolve_data_root(w);
  CaricaClassifica(w);
  CaricaImpostazioni(w);
  show_switch_look(w, w.ids.lblScritteVarie[0], w.ids.ImgIniziale[1], w.sound_on());
  show_switch_look(w, w.ids.lblScritteVarie[1], w.ids.ImgIniziale[2], w.music_on());
  w.set_caption(w.ids.lblScritteVarie[10], kCreditText);
  w.set_caption(w.ids.lblScritteVarie[7], rules_text());
  place_elements(w);
  Ridimensiona(w);
  CaricaAudio(w);
  w.state.lblDorso = NumeroCasuale(w, 2) == 1 ? "R" : "B";
  if (w.sound_on()) SuonaCanale(w, kChannelLiv);
  cmdMusiche_Click(w);
}

void TmrSplash_Timer(Window& w) {
  w.stop_timer(TimerId::TmrSplash);
  w.hide(w.ids.FraSplash);
  if (w.sound_on()) SuonaCanale(w, kChannelPomvel);
  w.elements.edit(w.ids.TxtGiocatore).enabled = true;
}

}  // namespace tramberla
