/*
 * Tests the text-command driver itself: its command-line options, its error replies, its audio log
 * and the editing of the name box.
 */
#include <gtest/gtest.h>

#include "test_support.h"

namespace tramberla::test {
namespace {

// parse_driver_options returns false when it accepts the arguments and true when it rejects them.
TEST(DriverOptions, ParseAndReject) {
  DriverOptions o;
  EXPECT_FALSE(parse_driver_options(
      {"--seed", "42", "--time", "00:00:59", "--screen", "1366x768", "--candidates", "/a/;/b/", "--fallback", "/c/"},
      o));
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.time.second, 59);
  EXPECT_EQ(o.screen.width, 1366);
  EXPECT_EQ(*o.candidates, (std::vector<std::string>{"/a/", "/b/"}));
  EXPECT_EQ(o.fallback_root, "/c/");
  DriverOptions empty;
  // An empty --candidates value gives a list that is set but empty, not an absent one.
  EXPECT_FALSE(parse_driver_options({"--candidates", ""}, empty));
  EXPECT_TRUE(empty.candidates && empty.candidates->empty());
  // It rejects a missing value, a seed that is not a number, hour 25, a screen size without an x,
  // and an unknown option.
  const std::vector<std::vector<std::string>> bad = {{"--seed"},           {"--seed", "x"},     {"--time", "25:00:00"},
                                                     {"--screen", "1024"}, {"--colour", "red"}, {"--fallback"}};
  for (const auto& args : bad) {
    DriverOptions x;
    EXPECT_TRUE(parse_driver_options(args, x)) << args[0];
  }
}

TEST(Driver, AnswersErrorsAndGoesOn) {
  DataTree tree;
  auto s = start(tree);
  Driver& d = *s.driver;
  const char* wrong[] = {
      "fly",   "get Nessuno", "get lblCarta 99", "get ImgCarta 1 colour", "click ImgCarta", "advance -5",
      "tap 1", "key",         "get ImgCarta 1"};
  // Each bad command answers with an "error: " prefix, and none of them ends the run.
  for (const char* line : wrong) EXPECT_EQ(d.execute(line).rfind("error: ", 0), 0u) << line;
  EXPECT_FALSE(d.exit_status());
  EXPECT_EQ(d.execute("get lblPrezzo 3"), "0,5");
  EXPECT_EQ(d.execute("get lblClick 1"), "");
  EXPECT_EQ(d.execute("get lblDurata"), "");
  EXPECT_EQ(d.execute("get ImgCarta 3 top"), "570");
  EXPECT_EQ(d.execute("get lblScritteVarie 4 fontsize"), "15.75");
  EXPECT_EQ(d.execute("get lblRisultatoProva forecolor"), "192,0,0");
  EXPECT_EQ(d.execute("get lblScritteVarie 4"),
            "Per giocare modifica eventualmente il nome nella casella di testo e poi premi INVIO sulla tastiera ");
  EXPECT_EQ(d.execute("audio"), "45 Prev\n45 Open\n45 Play\nend");
  // Reading the audio log empties it, so a second read answers only "end".
  EXPECT_EQ(d.execute("audio"), "end");
}

TEST(Driver, TheNameBoxEditsOneLine) {
  DataTree tree;
  auto s = start(tree);
  Driver& d = *s.driver;
  send(d, "advance 3000");
  // Typing is ignored until the box has been clicked.
  EXPECT_EQ(send(d, "type x"), "ignored") << "no focus yet";
  send(d, "click TxtGiocatore");
  send(d, "type ò!");
  EXPECT_EQ(send(d, "get TxtGiocatore"), "Giocatoreò!");
  send(d, "key 37");
  send(d, "key 37");
  send(d, "key 8");
  send(d, "key 46");
  // Keys 37, 8 and 46 are Left, Backspace and Delete. From the end of "Giocatoreò!", two Lefts put
  // the cursor before ò; Backspace removes the e and Delete removes the ò.
  EXPECT_EQ(send(d, "get TxtGiocatore"), "Giocator!");
  send(d, "key 36");
  send(d, "type Il ");
  send(d, "key 35");
  send(d, "type \\b?");
  // Home puts "Il " in front; after End, \b in typed text erases the ! before ? is added.
  EXPECT_EQ(send(d, "get TxtGiocatore"), "Il Giocator?");
  send(d, "click Form");
  // A click on the form's background leaves the focus in the box.
  EXPECT_EQ(send(d, "focus"), "TxtGiocatore") << "the background takes no focus from the box";
}

}  // namespace
}  // namespace tramberla::test
