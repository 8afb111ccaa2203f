#include "base/fatal_error.h"
#include "base/text_file.h"
#include "results/results.h"
#include "window/window.h"

namespace tramberla {
namespace {

constexpr LeaderboardTables::Column kFileOrder[] = {LeaderboardTables::NomeCosto, LeaderboardTables::Costo,
                                                    LeaderboardTables::NomeTempo, LeaderboardTables::Time};

}  // namespace

void CaricaClassifica(Window& w) {
  const std::string path = w.data_path(kLeaderboardFile);
  const std::string bytes = w.platform.files->read_whole(path);
  QuotedValueReader reader(bytes);
  int count = 0;
  for (int row = 1; row <= 10; ++row) {
    for (auto column : kFileOrder) {
      std::optional<std::string> value = reader.next();
      if (!value) {
        fail_file("leggere", path, "il file termina dopo " + std::to_string(count) + " valori invece di 40");
      }
      ++count;
      w.tables.set_text(column, row, cp1252_to_utf8(*value));
    }
  }
  // A cell of Euro or seconds that is no number would stop the ranking only
  // at the end of a game, its result lost, and one in row 10 could be pushed
  // out unread: every one is checked now, before anyone plays.
  for (int row = 1; row <= 10; ++row) {
    for (auto column : {LeaderboardTables::Costo, LeaderboardTables::Time}) {
      leaderboard_number(w, w.tables.text(column, row));
    }
  }
}

void SalvaClassifica(Window& w) {
  std::string bytes;
  for (int row = 1; row <= 10; ++row) {
    for (auto column : kFileOrder) bytes += quoted_line(w.tables.text(column, row));
  }
  w.platform.files->write_atomically(w.data_path(kLeaderboardFile), bytes);
}

}  // namespace tramberla
