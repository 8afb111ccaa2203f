#include <optional>
#include <string>

#include "audio/sounds.h"
#include "base/fatal_error.h"
#include "base/number_text.h"
#include "results/results.h"
#include "speech/speech.h"
#include "speech/words.h"
#include "window/window.h"

namespace tramberla {
namespace {

using Column = LeaderboardTables::Column;

// Ranks one value into one table; returns the row it went to, 11 when it did
// not qualify.
int place(Window& w, Column name_column, Column value_column, const std::string& name, const std::string& value_text) {
  LeaderboardTables& t = w.tables;
  // The price doubles without bound: after a thousand clicks on one card the
  // game's own total is infinite. A result that is no finite number is worse
  // than any row, so it stays out of the table as one that did not qualify;
  // it is the game's own and no sign of a broken file.
  const std::optional<double> value = read_leaderboard_number(value_text);
  int pos = 11;
  for (int i = 1; value && i <= 10; ++i) {
    // Less or equal: an equal result goes above the earlier holder.
    if (*value <= leaderboard_number(w, t.text(value_column, i))) {
      pos = i;
      break;
    }
  }
  if (pos != 11) {
    for (int j = 11; j >= pos + 1; --j) {
      t.set_text(name_column, j, t.text(name_column, j - 1));
      t.set_text(value_column, j, t.text(value_column, j - 1));
    }
  }
  t.set_text(name_column, pos, name);
  t.set_text(value_column, pos, value_text);
  t.set_colors(name_column, pos, colors::kRed, colors::kWhite);
  t.set_colors(value_column, pos, colors::kRed, colors::kWhite);
  return pos;
}

// A report quotes the bad cell; a cell of megabytes would bury the report
// and hang the message box, and its beginning says enough.
std::string shown_cell(const std::string& utf8) {
  constexpr size_t kShownCharacters = 40;
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const bool starts_character = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    if (starts_character && characters++ == kShownCharacters) return utf8.substr(0, i) + "…";
  }
  return utf8;
}

int placement_code(int pos_cost, int pos_time) {
  const int cost = pos_cost == 1 ? 8 : pos_cost <= 10 ? 2 : 0;
  const int time = pos_time == 1 ? 4 : pos_time <= 10 ? 1 : 0;
  return cost + time;
}

}  // namespace

std::optional<double> read_leaderboard_number(const std::string& text) { return read_number(text); }

double leaderboard_number(const Window& w, const std::string& text) {
  const std::optional<double> value = read_leaderboard_number(text);
  if (!value) {
    fail_file("usare", w.data_path(kLeaderboardFile),
              "la classifica contiene «" + shown_cell(text) + "», che non è un numero");
  }
  return *value;
}

void FinePartita(Window& w) {
  const std::string cost = format_number(w.money.spent);
  const std::string time = std::to_string(w.clock.seconds);
  const std::string name = w.elements.at(w.ids.TxtGiocatore).caption;

  const int pos_cost = place(w, LeaderboardTables::NomeCosto, LeaderboardTables::Costo, name, cost);
  const int pos_time = place(w, LeaderboardTables::NomeTempo, LeaderboardTables::Time, name, time);

  const std::string result = "Risultato: " + cost + " Euro spesi in " + time + " Secondi!";
  w.set_caption(w.ids.lblRisultatoProva, result);
  say(w, result_words(result, pos_cost, pos_time));
  const int code = placement_code(pos_cost, pos_time);
  int fanfare = nth_channel(kFirstClassChannel, 4);
  if (code == 12) {
    fanfare = nth_channel(kFirstClassChannel, 1);
  } else if (code == 4 || code == 6 || code == 8 || code == 9) {
    fanfare = nth_channel(kFirstClassChannel, 2);
  } else if (code >= 1 && code <= 3) {
    fanfare = nth_channel(kFirstClassChannel, 3);
  }
  if (w.sound_on()) SuonaCanale(w, fanfare);
  if (code == 0) {
    w.set_back(w.ids.lblRisultatoProva, colors::kRed);
    w.set_fore(w.ids.lblRisultatoProva, colors::kWhite);
  }
  SalvaClassifica(w);
}

}  // namespace tramberla
