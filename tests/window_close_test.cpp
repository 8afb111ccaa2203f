/*
 * Checks what a close delivered by the window system does to the settings file. The file is
 * written only once the exit was confirmed, and nothing is written after that. A failing save
 * raises FatalError and leaves the old file as it was.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "game/game.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

const std::string kConfirmed = "\"Giocina\"\r\n\"Audio: No\"\r\n\"Musiche: S\xEC\"\r\n";

// The start screen with the settings changed (sound off, another name) but
// not yet written, then `lines`.
Started changed_then(const DataTree& tree, const std::vector<std::string>& lines) {
  auto s = start(tree);
  Driver& d = *s.driver;
  send(d, "advance 3000");
  send(d, "click ImgClick 1");
  send(d, "click TxtGiocatore");
  send(d, "type \\b\\b\\b\\b\\bina");
  for (const std::string& line : lines) send(d, line);
  return s;
}

TEST(CloseFromOutside, WritesTheSettingsOnlyWhenTheExitWasConfirmed) {
  struct Case {
    const char* when;
    std::vector<std::string> lines;
    bool written;
  };
  const Case cases[] = {
      {"at the start screen", {}, false},
      {"under the exit question", {"key 27"}, false},
      {"after No", {"key 27", "click lblEsci 1"}, false},
      {"during a game", {"key 13", "advance 5400", "click ImgCarta 1"}, false},
      {"right after Sì", {"key 27", "click lblEsci 0"}, true},
      {"at the end of the farewell", {"key 27", "click lblEsci 0", "advance 1499"}, true},
  };
  // Each case gets a fresh DataTree, so a file written by one case cannot pass for the next one's.
  for (const Case& c : cases) {
    DataTree tree;
    auto s = changed_then(tree, c.lines);
    deliver_close(s.driver->window());
    EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), c.written ? kConfirmed : starting_settings_bytes())
        << c.when;
    // Once closed, the driver answers "exited" to any further step; the second read shows that the
    // end of the farewell writes nothing more.
    EXPECT_EQ(s.driver->execute("advance 1500"), "exited") << c.when;
    EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), c.written ? kConfirmed : starting_settings_bytes())
        << c.when << ": nothing is written once closed";
  }
}

TEST(CloseFromOutside, ASaveThatFailsDuringTheFarewellIsReportedAndKeepsTheOldFile) {
  DataTree tree;
  // 700 ms after Sì the farewell is still running, so the close itself does the save.
  auto s = changed_then(tree, {"key 27", "click lblEsci 0", "advance 700"});
  // Only the file's creation step fails, with EACCES, which the report gives as "accesso negato".
  s.driver->files().break_step(WriteStep::Create, EACCES);
  std::string report;
  try {
    deliver_close(s.driver->window());
  } catch (const FatalError& e) {
    report = e.what();
  }
  EXPECT_EQ(report, "Impossibile scrivere il file «" + shown_path(tree.root() + "Tramberla/Dati/Impostazioni.txt") +
                        "»: accesso negato.");
  EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), starting_settings_bytes());
}

}  // namespace
}  // namespace tramberla::test
