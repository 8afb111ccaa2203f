/*
 * Checks how a finished game's cost and time enter the two ten-row tables, which fanfare and
 * colours follow, and how Classifica.txt is read and rewritten. Each test builds the file with
 * leaderboard, often from numbered rows, and starts a driver on a fresh DataTree. It then plays a
 * perfect game worth 18 Euro in 13 seconds, through play_on, or sets the result on the window
 * directly. Cells are read back through cell. Where one tree is started twice, the first driver is
 * reset first, because a second running copy on the same data folder is refused.
 */
#include "results/results.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <iterator>
#include <limits>

#include "base/fatal_error.h"
#include "base/text_file.h"
#include "test_support.h"
#include "window/window.h"

namespace tramberla::test {
namespace {

using Row = std::array<std::string, 4>;  // cost name, Euro, time name, seconds

// Ten rows; the ones not given are empty, as in the shipped file.
std::string leaderboard(const std::vector<Row>& rows) {
  const std::string starting = starting_leaderboard_bytes();
  // The shipped file is taken to hold ten rows of equal byte length. A row not given keeps its own
  // slice of that file, and rows past the tenth are ignored.
  const size_t row_bytes = starting.size() / 10;
  std::string bytes;
  for (size_t r = 0; r < 10; ++r) {
    if (r < rows.size()) {
      for (const std::string& v : rows[r]) bytes += quoted_line(v);
    } else {
      bytes += starting.substr(r * row_bytes, row_bytes);
    }
  }
  return bytes;
}

// Ascending rows, so the file is already sorted. For example, numbered(3, 1, 1) gives costs 1, 2,
// 3 and seconds 1, 2, 3, named C1..C3 and T1..T3.
std::vector<Row> numbered(int count, int cost_from, int time_from) {
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back({"C" + std::to_string(i + 1), std::to_string(cost_from + i), "T" + std::to_string(i + 1),
                    std::to_string(time_from + i)});
  }
  return rows;
}

// A game of 18 Euro in 13 seconds on the prepared leaderboard.
struct Finished {
  std::unique_ptr<Driver> driver;
  // Channels 20 to 23 that were told to Play after the game began.
  std::vector<int> fanfares;
};

Finished play_on(DataTree& tree, const std::vector<Row>& rows) {
  tree.write("Tramberla/Dati/Classifica.txt", leaderboard(rows));
  auto s = start(tree);
  begin_game(*s.driver);
  // This first call's log is dropped; only the second call's entries are scanned for fanfares.
  audio_log(*s.driver);
  play_perfect_game(*s.driver);
  Finished f{std::move(s.driver), {}};
  for (const auto& [channel, command] : audio_log(*f.driver)) {
    if (channel >= 20 && channel <= 23 && command == "Play") f.fanfares.push_back(channel);
  }
  return f;
}

// Rows are numbered from 1; row 11 is the hidden row below the ten shown.
std::string cell(Driver& d, const char* column, int row) {
  return send(d, std::string("get ") + column + " " + std::to_string(row));
}

// On the shipped file the game is first in both tables. The saved file is the player's four lines
// followed by the shipped first nine rows, so the shipped tenth row is gone from the file.
TEST(Ranking, AFirstGamePlacesTheMeFirstInBothAndRewritesTheFile) {
  DataTree tree;
  auto f = play_on(tree, {});
  Driver& d = *f.driver;
  EXPECT_EQ(f.fanfares, std::vector<int>{20});
  EXPECT_EQ(cell(d, "lblNomeCosto", 1), "Giocatore");
  EXPECT_EQ(cell(d, "lblCosto", 1), "18");
  EXPECT_EQ(cell(d, "lblTime", 1), "13");
  EXPECT_EQ(send(d, "get lblCosto 1 backcolor"), "255,0,0");
  EXPECT_EQ(send(d, "get lblNomeTempo 1 forecolor"), "255,255,255");
  EXPECT_EQ(send(d, "get lblCosto 2 backcolor"), "255,255,255");
  // The shipped tenth row, pushed down, now sits in hidden row 11.
  EXPECT_EQ(cell(d, "lblCosto", 11), "10000000");
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"),
            "\"Giocatore\"\r\n\"18\"\r\n\"Giocatore\"\r\n\"13\"\r\n" +
                starting_leaderboard_bytes().substr(0, starting_leaderboard_bytes().size() / 10 * 9));

  // The next game start clears the highlight, and only that.
  send(d, "click TxtGiocatore");
  send(d, "key 13");
  EXPECT_EQ(send(d, "get lblCosto 1 backcolor"), "255,255,255");
  EXPECT_EQ(send(d, "get lblCosto 1 forecolor"), "0,0,0");
  EXPECT_EQ(cell(d, "lblCosto", 1), "18");
}

// Rows C and D move down one place, but the highlight stays on the player's row 3 rather than
// following C to row 4. In time, 13 seconds comes after 5, 6, 7 and 8, so the player lands in row
// 5.
TEST(Ranking, AnEqualCostGoesAboveAndTheRowsBelowMoveDown) {
  DataTree tree;
  auto f = play_on(tree, {{"A", "10", "A", "5"}, {"B", "15", "B", "6"}, {"C", "18", "C", "7"}, {"D", "30", "D", "8"}});
  Driver& d = *f.driver;
  EXPECT_EQ(cell(d, "lblNomeCosto", 3), "Giocatore");
  EXPECT_EQ(cell(d, "lblNomeCosto", 4), "C");
  EXPECT_EQ(cell(d, "lblCosto", 4), "18");
  EXPECT_EQ(cell(d, "lblNomeCosto", 5), "D");
  EXPECT_EQ(send(d, "get lblCosto 4 backcolor"), "255,255,255") << "colours stay with the cells";
  EXPECT_EQ(cell(d, "lblNomeTempo", 5), "Giocatore");  // after 5, 6, 7, 8 seconds
  EXPECT_EQ(f.fanfares, std::vector<int>{22});         // code 2 + 1
}

// Only the cost 100 is beaten, so the player takes row 10. "Last" drops to row 11, which is not
// visible and not saved.
TEST(Ranking, PlacedInRowTenTheOldRowTenFallsIntoTheHiddenRow) {
  DataTree tree;
  auto rows = numbered(9, 1, 1);
  rows.push_back({"Last", "100", "Slow", "100"});
  auto f = play_on(tree, rows);
  Driver& d = *f.driver;
  EXPECT_EQ(cell(d, "lblCosto", 10), "18");
  EXPECT_EQ(cell(d, "lblNomeCosto", 11), "Last");
  EXPECT_EQ(cell(d, "lblTime", 11), "100");
  EXPECT_EQ(send(d, "get lblCosto 11 visible"), "0");
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt").find("Last"), std::string::npos);
}

// Pairs seen here: code 12 gives fanfare 20, codes 8 and 6 give 21, code 3 gives 22, and code 0
// gives 23. Only code 0, no place in either table, paints the result label red.
TEST(Ranking, PlacementCodesChooseTheFanfare) {
  struct Case {
    std::vector<Row> rows;
    int fanfare;
    bool red_result;
  };
  const Case cases[] = {
      {numbered(10, 1, 1), 23, true},                                 // neither table: code 0
      {numbered(10, 100, 1), 21, false},                              // first in cost only: 8
      {numbered(4, 1, 100), 21, false},                               // 5th in cost, 1st in time: 6
      {{{"A", "17", "A", "12"}, {"B", "50", "B", "50"}}, 22, false},  // 2nd in both: 3
      {{{"A", "17", "A", "14"}}, 21, false},                          // 2nd in cost, 1st in time: 6
      {{{"A", "19", "A", "14"}}, 20, false},                          // first in both: 12
  };
  for (const Case& c : cases) {
    DataTree tree;
    auto f = play_on(tree, c.rows);
    EXPECT_EQ(f.fanfares, std::vector<int>{c.fanfare}) << c.rows.size();
    EXPECT_EQ(send(*f.driver, "get lblRisultatoProva backcolor"), c.red_result ? "255,0,0" : "255,255,255");
    EXPECT_EQ(send(*f.driver, "get lblRisultatoProva"), "Risultato: 18 Euro spesi in 13 Secondi!");
  }
}

// Costs and times 1 to 10 are all better than 18 and 13. The file is still written, byte for byte
// as before, and the player is kept in hidden row 11.
TEST(Ranking, AResultThatDoesNotQualifyStillRewritesTheFileUnchanged) {
  DataTree tree;
  const std::string before = leaderboard(numbered(10, 1, 1));
  auto f = play_on(tree, numbered(10, 1, 1));
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), before);
  EXPECT_EQ(cell(*f.driver, "lblNomeCosto", 11), "Giocatore");
  EXPECT_EQ(send(*f.driver, "get lblRisultatoProva forecolor"), "255,255,255");
}

// The fanfare depends on the settings' sound, but the colour of the result label does not.
TEST(Ranking, WithTheSoundOffNoFanfareButEverythingElse) {
  DataTree tree;
  tree.write("Tramberla/Dati/Impostazioni.txt", settings_bytes("Giocatore", "Audio: No", "Musiche: No"));
  auto f = play_on(tree, numbered(10, 1, 1));
  EXPECT_TRUE(f.fanfares.empty());
  EXPECT_EQ(send(*f.driver, "get lblRisultatoProva backcolor"), "255,0,0");
}

// The result is set on the window and FinePartita is called directly, with no game played.
// Infinity and NaN are shown as "inf" and "nan", stay in row 11 and leave the file's bytes
// unchanged. 2^62 is written as "4,61168601842739e+18", beats "1e19" for row 1, and must read back
// at the next start.
TEST(Ranking, AResultThatIsNoFiniteNumberStaysOutAndTheFileKeepsItsRows) {
  struct Case {
    double cost;
    std::string shown;
    std::vector<Row> rows;
    int cost_row;
  };
  const Case cases[] = {
      {std::numeric_limits<double>::infinity(), "inf", numbered(10, 1, 1), 11},
      {std::numeric_limits<double>::quiet_NaN(), "nan", numbered(10, 1, 1), 11},
      // The largest totals the game writes must read back at the next start.
      {0x1p62, "4,61168601842739e+18", {{"A", "1e19", "A", "1"}}, 1},
  };
  for (const Case& c : cases) {
    DataTree tree;
    tree.write("Tramberla/Dati/Classifica.txt", leaderboard(c.rows));
    const std::string before = tree.read("Tramberla/Dati/Classifica.txt");
    auto s = start(tree);
    Window& w = s.driver->window();
    w.money.spent = c.cost;
    w.clock.seconds = 13;
    EXPECT_NO_THROW(FinePartita(w)) << c.shown;
    EXPECT_EQ(cell(*s.driver, "lblCosto", c.cost_row), c.shown);
    EXPECT_EQ(cell(*s.driver, "lblNomeCosto", c.cost_row), "Giocatore");
    EXPECT_EQ(send(*s.driver, "get lblRisultatoProva"), "Risultato: " + c.shown + " Euro spesi in 13 Secondi!");
    if (c.cost_row == 11) {
      EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), before) << c.shown;
    }
    s.driver.reset();  // one running copy per data folder
    auto again = start(tree);
    ASSERT_EQ(again.answer, "ready") << c.shown;
    // After the restart, row 1 shows the player's cost when it was placed, else the cost from the
    // file's first row.
    EXPECT_EQ(cell(*again.driver, "lblCosto", 1), c.cost_row == 1 ? c.shown : c.rows[0][1]);
  }
}

// Clicking the same two different cards 1100 times, with a pause after each pair, keeps raising
// card a's price. It is still finite at attempt 62 and is "inf" by the end. The infinite cost
// stays out of the cost table, while the time of more than 1100 seconds takes time row 1, so only
// the time cell of the file's first row changes.
TEST(Ranking, ElevenHundredClicksOnOneCardThenTheEndRanksTheTimeAlone) {
  DataTree tree;
  auto s = start(tree);
  Driver& d = *s.driver;
  begin_game(d);
  const auto by_card = slots_by_card(d);
  const std::string a = std::to_string(by_card.begin()->second[0]);
  const std::string b = std::to_string(std::next(by_card.begin())->second[0]);
  for (int attempt = 1; attempt <= 1100; ++attempt) {
    send(d, "click ImgCarta " + a);
    send(d, "click ImgCarta " + b);
    send(d, "advance 1650");
    if (attempt == 62) {
      EXPECT_EQ(send(d, "get lblPrezzo " + a), "2,30584300921369e+18");
    }
  }
  EXPECT_EQ(send(d, "get lblPrezzo " + a), "inf");
  play_perfect_game(d);
  EXPECT_FALSE(d.exit_status());
  const std::string seconds = send(d, "get lblTempo");
  EXPECT_GT(std::stoi(seconds), 1100);
  EXPECT_EQ(send(d, "get lblRisultatoProva"), "Risultato: inf Euro spesi in " + seconds + " Secondi!");
  EXPECT_EQ(send(d, "get lblNomeCosto 11"), "Giocatore");
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), leaderboard({{"Zelvotto", "10000000", "Giocatore", seconds}}));
}

// The sync step of every later write fails with ENOSPC. Clicking every card's slots and advancing
// ends the game, and the last answer is the error naming the file and the reason. The old bytes
// stay in place.
TEST(Ranking, AFailedWriteStopsTheProgramAndKeepsTheOldFile) {
  DataTree tree;
  auto s = start(tree);
  begin_game(*s.driver);
  const std::string before = tree.read("Tramberla/Dati/Classifica.txt");
  s.driver->files().break_step(WriteStep::Sync, ENOSPC);
  std::string last;
  for (const auto& [card, slots] : slots_by_card(*s.driver)) {
    for (int slot : slots) s.driver->execute("click ImgCarta " + std::to_string(slot));
    last = s.driver->execute("advance 2250");
  }
  EXPECT_EQ(last, "error: Impossibile scrivere il file «" + shown_path(tree.root() + "Tramberla/Dati/Classifica.txt") +
                      "»: spazio su disco esaurito.");
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), before);
}

// Commas inside names, letters beyond ASCII, empty names and the euro sign survive a load, and
// SalvaClassifica writes the same bytes back.
TEST(LeaderboardFile, LoadingAndSavingAnUntouchedFileReproducesIt) {
  DataTree tree;
  const std::string bytes = leaderboard({{"Nicolò, il Grande", "57", "", "125"}, {"Zoë", "60", "€uro", "130"}});
  tree.write("Tramberla/Dati/Classifica.txt", bytes);
  auto s = start(tree);
  EXPECT_EQ(cell(*s.driver, "lblNomeCosto", 1), "Nicolò, il Grande");
  EXPECT_EQ(cell(*s.driver, "lblNomeTempo", 1), "");
  EXPECT_EQ(cell(*s.driver, "lblNomeTempo", 2), "€uro");
  SalvaClassifica(s.driver->window());
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), bytes);
}

// Only the quoted part of a line counts, and anything after its closing quote is dropped. A line
// of comma-separated values gives one value each, so the first two lines fill row 1 with four
// values. The 36 "9" lines bring the count to forty, and the line after them is not read.
TEST(LeaderboardFile, HandWrittenLinesFollowTheReadingRule) {
  DataTree tree;
  std::string bytes = "  \"Anna\"  trailing\r\n57,\"Bea\",125\r\n";  // four values on two lines
  for (int i = 0; i < 36; ++i) bytes += "\"9\"\r\n";
  bytes += "\"ignored after the fortieth\"\r\n";
  tree.write("Tramberla/Dati/Classifica.txt", bytes);
  auto s = start(tree);
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(cell(*s.driver, "lblNomeCosto", 1), "Anna");
  EXPECT_EQ(cell(*s.driver, "lblCosto", 1), "57");
  EXPECT_EQ(cell(*s.driver, "lblNomeTempo", 1), "Bea");
  EXPECT_EQ(cell(*s.driver, "lblTime", 1), "125");
  EXPECT_EQ(cell(*s.driver, "lblTime", 10), "9");
}

// The cell's text is named in the error, cut to 40 characters plus an ellipsis. Start-up ends with
// exit status 1 and leaves both data files as they were. The empty cell, the overflowing "1e999"
// and "Nicolò" are refused like plain words.
TEST(LeaderboardFile, ACellThatIsNoNumberStopsStartUpNamingTheFileAndWritesNothing) {
  struct Case {
    size_t row;
    size_t column;  // 1 Euro, 3 seconds
    std::string text;
    std::string shown;
  };
  const std::string long_cell(100000, 'x');
  const Case cases[] = {
      {1, 1, "dieci", "dieci"},
      {10, 3, "abc", "abc"},  // a result above it would push it out unread
      {4, 1, "", ""},
      {2, 3, "1e999", "1e999"},
      {6, 1, "Nicolò", "Nicolò"},
      {3, 3, long_cell, std::string(40, 'x') + "…"},
  };
  for (const Case& c : cases) {
    DataTree tree;
    std::vector<Row> rows = numbered(10, 1, 1);
    rows[c.row - 1][c.column] = c.text;
    tree.write("Tramberla/Dati/Classifica.txt", leaderboard(rows));
    const std::string board = tree.read("Tramberla/Dati/Classifica.txt");
    const std::string settings = tree.read("Tramberla/Dati/Impostazioni.txt");
    auto s = start(tree);
    EXPECT_EQ(s.answer, "error: Impossibile usare il file «" +
                            shown_path(tree.root() + "Tramberla/Dati/Classifica.txt") + "»: la classifica contiene «" +
                            c.shown + "», che non è un numero.")
        << c.row << " " << c.column;
    EXPECT_EQ(s.driver->exit_status(), 1);
    EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), board);
    EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), settings);
  }
}

// Spaces around a number, a decimal comma and an exponent are all accepted. A cell keeps its own
// text: "1e3" is still shown as "1e3". The 18 lands between 17,5 and 1e3, and the 13 seconds
// between 5 and 1e3.
TEST(LeaderboardFile, EveryNumberTheRankingReadsIsAcceptedAtStartUp) {
  DataTree tree;
  tree.write("Tramberla/Dati/Classifica.txt", leaderboard({{"A", " 12 ", "A", "5"},
                                                           {"B", "17,5", "B", "1e3"},
                                                           {"C", "1e3", "C", " 9000"},
                                                           {"D", "4,61168601842739e+18", "D", "0,5e4"}}));
  auto s = start(tree);
  ASSERT_EQ(s.answer, "ready");
  begin_game(*s.driver);
  play_perfect_game(*s.driver);
  EXPECT_FALSE(s.driver->exit_status());
  EXPECT_EQ(cell(*s.driver, "lblCosto", 3), "18");
  EXPECT_EQ(cell(*s.driver, "lblCosto", 4), "1e3");
  EXPECT_EQ(cell(*s.driver, "lblTime", 2), "13");
  s.driver.reset();  // one running copy per data folder
  EXPECT_EQ(start(tree).answer, "ready") << "the file it wrote opens again";
}

TEST(Names, SurviveASaveAndARestartWithEveryOtherCellInPlace) {
  struct Case {
    std::string typed;
    std::string read_back;
  };
  const Case cases[] = {
      {"Rossi, Mario", "Rossi, Mario"},
      {"", ""},
      {"Nicolò", "Nicolò"},
      {"Il \"Re\", dei conti", "Il 'Re', dei conti"},  // a quote would end the name early
      {"名前", "??"},
  };
  for (const Case& c : cases) {
    DataTree tree;
    tree.write("Tramberla/Dati/Classifica.txt", leaderboard({{"A", "10", "A", "5"}}));
    {
      auto s = start(tree);
      Driver& d = *s.driver;
      send(d, "advance 3000");
      send(d, "click TxtGiocatore");
      send(d, "key 36");
      for (int i = 0; i < 40; ++i) send(d, "key 46");
      send(d, "type " + c.typed);
      EXPECT_EQ(send(d, "get TxtGiocatore"), c.typed);
      send(d, "key 13");
      send(d, "advance 5400");
      play_perfect_game(d);
      send(d, "key 27");
      send(d, "click lblEsci 0");
      EXPECT_EQ(send(d, "advance 1500"), "exited");
    }
    auto s = start(tree);
    Driver& d = *s.driver;
    EXPECT_EQ(send(d, "get TxtGiocatore"), c.read_back);
    EXPECT_EQ(cell(d, "lblNomeCosto", 1), "A");
    EXPECT_EQ(cell(d, "lblNomeCosto", 2), c.read_back);
    EXPECT_EQ(cell(d, "lblCosto", 2), "18");
    EXPECT_EQ(cell(d, "lblNomeTempo", 2), c.read_back);
    EXPECT_EQ(cell(d, "lblTime", 2), "13");
    EXPECT_EQ(cell(d, "lblNomeCosto", 3), "Zelvotto");
    EXPECT_EQ(cell(d, "lblCosto", 3), "10000000");
    EXPECT_EQ(cell(d, "lblTime", 10), "1000000");
    EXPECT_EQ(send(d, "get lblScritteVarie 0"), "Audio: Sì");
  }
}

}  // namespace
}  // namespace tramberla::test
