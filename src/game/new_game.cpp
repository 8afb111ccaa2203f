#include "audio/playlist.h"
#include "audio/sounds.h"
#include "base/keys.h"
#include "engine/engine.h"
#include "game/game.h"
#include "window/window.h"

namespace tramberla {

void TxtGiocatore_KeyDown(Window& w, int key_code, int /*shift*/) {
  if (key_code != keys::kEnter) return;
  GameState& g = w.state;
  const ElementIds& ids = w.ids;

  w.platform.player->command(kChannelPomvel, "Close");
  w.hide(ids.FraClassifica);
  w.hide(ids.FraRegole);
  w.hide(ids.FraCasella);
  for (int id : start_screen_elements(ids)) w.hide(id);

  g.lblDorso = g.lblDorso == "B" ? "R" : "B";
  const std::string back = w.card_back_path(g.lblDorso);
  for (int s = 1; s <= kSlots; ++s) w.set_picture(ids.ImgCarta[s], back);
  g.lblTrisRisolti = 0;
  if (w.sound_on()) SuonaCanale(w, kChannelClick);
  for (int row = 1; row <= 10; ++row) {
    for (auto column : {LeaderboardTables::NomeCosto, LeaderboardTables::Costo, LeaderboardTables::NomeTempo,
                        LeaderboardTables::Time}) {
      w.tables.set_colors(column, row, colors::kWhite, colors::kBlack);
    }
  }
  for (int s = 1; s <= kSlots; ++s) g.lblPrezzo[s] = 0.5;
  w.set_back(ids.lblRisultatoProva, colors::kWhite);
  w.set_fore(ids.lblRisultatoProva, colors::kDarkRed);
  g.lblPrezzo[0] = 0;
  g.lblTempo.value = 0;
  cmdAvvia_Click(w);
  w.start_timer(TimerId::TmrDistribuisci);
  if (w.music_on()) cmdSuona_Click(w);
}

}  // namespace tramberla
