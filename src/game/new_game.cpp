/*
 * Starts a game when Enter reaches the name box; any other key does nothing. It closes the start
 * screen, flips the card back and repaints all 18 places with it, and clears the cursor, the
 * leaderboard colours, prices, spending and clock. Only then does it run cmdAvvia_Click and start
 * the deal timer.
 */
#include "audio/playlist.h"
#include "audio/sounds.h"
#include "base/keys.h"
#include "engine/engine.h"
#include "game/game.h"
#include "window/window.h"

namespace tramberla {

void TxtGiocatore_KeyDown(Window& w, int key_code, int /*shift*/) {
  if (key_code != keys::kEnter) return;
  const ElementIds& ids = w.ids;

  w.platform.player->command(kChannelPomvel, "Close");
  w.hide(ids.FraClassifica);
  w.hide(ids.FraRegole);
  w.hide(ids.FraCasella);
  for (int id : start_screen_elements(ids)) w.hide(id);

  // Backs alternate from game to game: Blue becomes Red and Red becomes Blue. Form_Load draws the
  // first one at random.
  w.back = w.back == CardBack::Blue ? CardBack::Red : CardBack::Blue;
  const std::string back = w.card_back_path(w.back);
  for (int slot = 0; slot < kSlots; ++slot) w.set_picture(w.card_picture(slot), back);
  w.table.triples_removed = 0;
  w.cursor = {};  // each game's first arrow finds the cursor afresh
  if (w.sound_on()) SuonaCanale(w, kChannelClick);
  // Rows 1..10 of the four leaderboard columns go back to white on black, whatever colours the
  // last game left there.
  for (int row = 1; row <= 10; ++row) {
    for (auto column : {LeaderboardTables::NomeCosto, LeaderboardTables::Costo, LeaderboardTables::NomeTempo,
                        LeaderboardTables::Time}) {
      w.tables.set_colors(column, row, colors::kWhite, colors::kBlack);
    }
  }
  w.money.price_level.fill(kStartingPriceLevel);
  w.set_back(ids.lblRisultatoProva, colors::kWhite);
  w.set_fore(ids.lblRisultatoProva, colors::kDarkRed);
  w.money.spent = 0;
  w.clock.seconds = 0;
  cmdAvvia_Click(w);
  w.start_timer(TimerId::TmrDistribuisci);
  if (w.music_on()) cmdSuona_Click(w);
}

}  // namespace tramberla
