/*
 * Prepares the window when it opens and closes the splash afterwards. Form_Load seeds the random
 * source and settles the data root. It then claims every folder the data files live in, before the
 * leaderboard, settings and voice are read. Next it paints the sound and music switches and fills
 * the credit and rules captions. It puts the movable elements back at their design positions
 * before Ridimensiona scales them, and loads the audio. TmrSplash_Timer later hides the splash and
 * opens the name box to input; Enter in that box is what starts a game.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "audio/playlist.h"
#include "audio/settings.h"
#include "audio/sounds.h"
#include "base/fatal_error.h"
#include "engine/engine.h"
#include "game/game.h"
#include "results/results.h"
#include "speech/speech.h"
#include "window/scaling.h"
#include "window/window.h"

namespace tramberla {
namespace {

// The panels, the corner captions, the table places and the corner cards go
// where the layout designed them, before scaling.
void place_elements(Window& w) {
  const ElementIds& ids = w.ids;
  std::vector<int> placed = {ids.FraSplash, ids.FraClassifica, ids.FraRegole, ids.FraEsci, ids.FraCasella};
  // Only corner captions 0..3 are placed; captions 0 and 1 are the sound and music switches that
  // Form_Load colours.
  placed.insert(placed.end(), ids.lblScritteVarie.begin(), ids.lblScritteVarie.begin() + 4);
  // ShpCarta and ImgCarta are read here at 1..kSlots, so each has an entry at index kSlots.
  for (int s = 1; s <= kSlots; ++s) {
    placed.push_back(ids.ShpCarta[s]);
    placed.push_back(ids.ImgCarta[s]);
  }
  for (int i = 0; i < 6; ++i) {
    placed.push_back(ids.ShpIniziale[i]);
    placed.push_back(ids.ImgIniziale[i]);
  }
  for (int id : placed) {
    // The position is reset to the design values; Form_Load calls Ridimensiona right after this,
    // so scaling starts from the layout.
    Element& e = w.elements.edit(id);
    e.left = e.design_left;
    e.top = e.design_top;
  }
}

// One running copy per data folder: every copy saves the tables it read at
// its start, so a second one's save would wipe the first one's results.
// Claimed before the data files are read, and with them every folder their
// bytes live in (a linked file's own folder too): whoever holds the folders
// holds the files. Then, with no other copy able to be writing there, what
// a killed run left behind goes, in the player's own tree too.
void claim_data_folder(Window& w) {
  Files& files = *w.platform.files;
  // The data folder is always claimed, and so is the folder where each data file's bytes really
  // are; a linked file can add a folder of its own.
  const std::string data_files[] = {w.data_path(kLeaderboardFile), w.data_path(kSettingsFile)};
  std::vector<std::string> folders = {w.data_path(kDati)};
  for (const std::string& path : data_files) {
    const std::string target = files.final_path(path);
    const size_t separator = target.find_last_of("/\\");
    // The folder keeps its trailing separator: "a/b/x.dat" gives "a/b/", and a bare "x.dat" gives
    // "", the working folder.
    const std::string folder = separator == std::string::npos ? "" : target.substr(0, separator + 1);
    // A folder shared by both files is claimed only once.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  bool held = true;
  for (const std::string& folder : folders) {
    const FolderClaim claim = files.claim_folder(folder);
    // held stays true only while every claim answers Ours. A result that is neither Ours nor
    // Another lets the run go on, but it skips the cleanup of the player's tree.
    held = held && claim == FolderClaim::Ours;
    if (claim == FolderClaim::Another) {
      std::string shown = folder;
      // The separator is dropped only for display, and a lone "/" is kept; an empty folder is
      // shown as ".".
      if (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\')) shown.pop_back();
      throw FatalError("Tramberla è già aperto con i dati della cartella «" + shown_path(shown.empty() ? "." : shown) +
                       "»: chiudi l'altra finestra del gioco prima di aprirne un'altra.");
    }
  }
  // Temporaries are removed only once every claim is in, when no other copy can be writing them.
  for (const std::string& path : data_files) files.remove_stale_temporaries(path);
  PlayerDataFolder* own = w.platform.player_data;
  // The player's leftovers go only when every claim was ours and the data root is the player's own
  // folder.
  if (held && own && w.data_root == own->root()) own->remove_leftovers();
}

// On shows a red caption and a red back, off shows blue ones; the sound and music switches both
// use this.
void show_switch_look(Window& w, int caption, int picture, bool on) {
  w.set_back(caption, on ? colors::kRed : colors::kBlue);
  w.set_picture(picture, w.card_back_path(on ? CardBack::Red : CardBack::Blue));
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
  // Every later random draw comes from this seed, so a clock that gives the same seed gives the
  // same deals.
  w.random.seed(w.platform.clock->random_seed());
  w.data_root = resolve_data_root(w);
  // The claim comes before CaricaClassifica, so a second copy stops before reading tables it could
  // later overwrite.
  claim_data_folder(w);
  CaricaClassifica(w);
  CaricaImpostazioni(w);
  CaricaVoce(w);
  show_switch_look(w, w.ids.lblScritteVarie[0], w.ids.ImgIniziale[1], w.sound_on());
  show_switch_look(w, w.ids.lblScritteVarie[1], w.ids.ImgIniziale[2], w.music_on());
  w.set_caption(w.ids.lblScritteVarie[10], kCreditText);
  w.set_caption(w.ids.lblScritteVarie[7], rules_text());
  place_elements(w);
  // Ridimensiona runs after place_elements, so it scales design positions and not positions left
  // from an earlier size.
  Ridimensiona(w);
  CaricaAudio(w);
  // The first game's back comes from a draw of 2; every new game then flips it.
  w.back = NumeroCasuale(w, 2) == 1 ? CardBack::Red : CardBack::Blue;
  if (w.sound_on()) SuonaCanale(w, kChannelLiv);
  cmdMusiche_Click(w);
}

void TmrSplash_Timer(Window& w) {
  // The timer stops itself, so the splash closes once.
  w.stop_timer(TimerId::TmrSplash);
  w.hide(w.ids.FraSplash);
  if (w.sound_on()) SuonaCanale(w, kChannelPomvel);
  // From here on the name box takes input, and its Enter starts a game.
  w.elements.edit(w.ids.TxtGiocatore).enabled = true;
}

}  // namespace tramberla
