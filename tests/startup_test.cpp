/*
 * Starts the game through the test Driver to check how the data root is chosen: every candidate is
 * probed, with the working folder and then the program's folder as fallbacks. It also covers
 * non-ASCII folders, the error reports for missing or short files, and the state the window opens
 * in under the splash. Each case builds fresh DataTree folders, and a tree whose leaderboard file
 * is removed no longer counts as a root. Tests that change the working folder restore it before
 * the trees are removed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/fatal_error.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

Started start_with(const std::vector<std::string>& candidates, const std::string& fallback = "") {
  DriverOptions options;
  options.candidates = candidates;
  // The folder searched after the working folder when no candidate hits; empty leaves it unused.
  options.fallback_root = fallback;
  Started s;
  s.driver = std::make_unique<Driver>(options);
  s.answer = s.driver->start();
  return s;
}

TEST(DataRoot, EveryCandidateIsProbedAndTheLastHitWins) {
  DataTree first, second;
  // A folder that does not exist under the first tree, so it is never a hit.
  const std::string none = first.root() + "nothing-here/";
  auto s = start_with({first.root(), none, second.root()});
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(send(*s.driver, "get lblDir"), second.root());
  // In reverse order the first tree wins even though a miss follows it, so a later miss does not
  // undo a hit.
  auto t = start_with({second.root(), first.root(), none});
  EXPECT_EQ(send(*t.driver, "get lblDir"), first.root());
  // Paths are built under the chosen root; entry 45 names the Liv.wav sound.
  EXPECT_EQ(send(*t.driver, "get mmcAudio 45"), first.root() + "Tramberla/Audio/Liv.wav");
}

TEST(DataRoot, ANameThatDiffersInLetterCaseIsNoHit) {
  DataTree good, wrong_case;
  // Written anew rather than renamed: Wine ignores a rename that changes
  // only the letter case.
  wrong_case.remove("Tramberla/Dati/Classifica.txt");
  // The lookup of the leaderboard file must match the letter case exactly, even where the file
  // system ignores case.
  wrong_case.write("Tramberla/Dati/classifica.txt", starting_leaderboard_bytes());
  auto s = start_with({good.root(), wrong_case.root()});
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(send(*s.driver, "get lblDir"), good.root());
}

TEST(DataRoot, WithoutAHitTheWorkingDirectoryServes) {
  DataTree tree;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(tree.root());
  auto s = start_with({});
  // Restored right after starting, before any assertion can return from the test.
  std::filesystem::current_path(previous);
  ASSERT_EQ(s.answer, "ready");
  // An empty lblDir means paths stay relative to the working folder, as mmcAudio shows.
  EXPECT_EQ(send(*s.driver, "get lblDir"), "");
  EXPECT_EQ(send(*s.driver, "get mmcAudio 27"), "Tramberla/Musiche/01.mid");
}

// An unpacked copy started from elsewhere finds the tree beside it, but a
// tree in the working folder comes first.
TEST(DataRoot, WithoutAHitAndATreeInTheWorkingFolderTheProgramsFolderServes) {
  struct Case {
    const char* what;
    bool tree_in_working_folder;
    bool tree_beside_program;
  };
  const Case cases[] = {
      {"the program's folder", false, true},
      {"the working folder first", true, true},
      {"nothing anywhere", false, false},
  };
  for (const Case& c : cases) {
    DataTree working, program, elsewhere;
    // Removing the leaderboard file is what stops a tree from being a root.
    if (!c.tree_in_working_folder) working.remove("Tramberla/Dati/Classifica.txt");
    if (!c.tree_beside_program) program.remove("Tramberla/Dati/Classifica.txt");
    Started s;
    {
      // InFolder switches the working folder only for this block, so the checks below run from the
      // original folder.
      const InFolder in_working(working.path(""));
      s = start_with({elsewhere.root() + "vuota/"}, program.root());
    }
    if (!c.tree_in_working_folder && !c.tree_beside_program) {
      // With no tree anywhere, the error names the relative leaderboard path.
      EXPECT_EQ(s.answer, "error: Impossibile aprire il file «" + shown_path("Tramberla/Dati/Classifica.txt") +
                              "»: file non trovato.")
          << c.what;
      continue;
    }
    ASSERT_EQ(s.answer, "ready") << c.what;
    // The working folder wins over the program's folder and shows as an empty lblDir.
    EXPECT_EQ(send(*s.driver, "get lblDir"), c.tree_in_working_folder ? "" : program.root()) << c.what;
  }
}

TEST(DataRoot, FoldersNamedBeyondAsciiServe) {
  DataTree tree;
  const std::string root = tree.root() + "Partite di Às ❤/";
  // copy_to puts a full tree in a subfolder whose name holds non-ASCII characters and an emoji.
  tree.copy_to(root);
  auto s = start_with({root});
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(send(*s.driver, "get lblDir"), root);
  begin_game(*s.driver);
  play_perfect_game(*s.driver);
  // A changed leaderboard file there shows the result was saved under the non-ASCII path.
  EXPECT_NE(read_file(root + "Tramberla/Dati/Classifica.txt"), tree.read("Tramberla/Dati/Classifica.txt"))
      << "the result is saved there";
}

TEST(Startup, AMissingFileStopsItWithAReportThatNamesTheFile) {
  struct Case {
    const char* removed;
    const char* action;
    bool under_root;  // without its leaderboard file the tree is no data root
  };
  const Case cases[] = {
      {"Tramberla/Dati/Classifica.txt", "aprire il file", false},
      {"Tramberla/Dati/Impostazioni.txt", "aprire il file", true},
      {"Tramberla/Carte/Dorso Rosso.jpg", "caricare l'immagine", true},
  };
  DataTree empty_working_folder;
  const auto previous = std::filesystem::current_path();
  // The working folder is an empty tree's Carte folder, which holds no Tramberla tree, so the
  // fallback finds nothing and the first case reports a relative path.
  std::filesystem::current_path(empty_working_folder.path("Tramberla/Carte"));
  for (const Case& c : cases) {
    DataTree tree;
    tree.remove(c.removed);
    const std::string settings = tree.read("Tramberla/Dati/Impostazioni.txt");
    auto s = start_with({tree.root()});
    // Without its leaderboard the tree is no root, so no root prefix appears in the message.
    const std::string file = (c.under_root ? tree.root() : "") + c.removed;
    EXPECT_EQ(s.answer,
              "error: Impossibile " + std::string(c.action) + " «" + shown_path(file) + "»: file non trovato.");
    EXPECT_EQ(s.driver->exit_status(), 1);
    EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), settings) << "nothing is written";
  }
  // The loop uses only EXPECT, so this restore is always reached.
  std::filesystem::current_path(previous);
}

TEST(Startup, ShortFilesAreErrorsToo) {
  DataTree tree;
  // The leaderboard needs 40 values and gets 2; the settings file below needs 3 and gets 1.
  tree.write("Tramberla/Dati/Classifica.txt", "\"Zelvotto\"\r\n\"100\"\r\n");
  auto s = start(tree);
  EXPECT_NE(s.answer.find("Classifica.txt»: il file termina dopo 2 valori invece di 40"), std::string::npos)
      << s.answer;
  DataTree tree2;
  tree2.write("Tramberla/Dati/Impostazioni.txt", "\"Giocatore\"\r\n");
  auto t = start(tree2);
  EXPECT_NE(t.answer.find("Impostazioni.txt»: il file termina dopo 1 valori invece di 3"), std::string::npos)
      << t.answer;
}

TEST(Startup, SwitchesTakeTheirLookFromTheSettings) {
  DataTree tree;
  // The audio text is shown verbatim, yet this lower-case form leaves the sound off, as the empty
  // audio log below confirms; the music text turns music on, shown in red with the red back.
  tree.write("Tramberla/Dati/Impostazioni.txt", settings_bytes("Anna", "audio: sì", "Musiche: Sì"));
  auto s = start(tree);
  Driver& d = *s.driver;
  EXPECT_EQ(send(d, "get TxtGiocatore"), "Anna");
  EXPECT_EQ(send(d, "get lblScritteVarie 0"), "audio: sì");
  EXPECT_EQ(send(d, "get lblScritteVarie 0 backcolor"), "17,17,227");
  EXPECT_EQ(send(d, "get ImgIniziale 1 picture"), tree.root() + "Tramberla/Carte/Dorso Blu.jpg");
  EXPECT_EQ(send(d, "get lblScritteVarie 1 backcolor"), "255,0,0");
  EXPECT_EQ(send(d, "get ImgIniziale 2 picture"), tree.root() + "Tramberla/Carte/Dorso Rosso.jpg");
  EXPECT_EQ(send(d, "get ImgIniziale 4 picture"), "(built-in)");
  // The sound is off: no start sound.
  EXPECT_TRUE(audio_log(d).empty());
}

TEST(Startup, OpensUnderTheSplashWithTheNameBoxLocked) {
  DataTree tree;
  auto s = start(tree);
  Driver& d = *s.driver;
  // Under the splash the name box is disabled, so typing and clicking on it are ignored.
  EXPECT_EQ(send(d, "get FraSplash visible"), "1");
  EXPECT_EQ(send(d, "get TxtGiocatore enabled"), "0");
  EXPECT_EQ(send(d, "get TmrSplash"), "1");
  EXPECT_EQ(send(d, "type x"), "ignored");
  EXPECT_EQ(send(d, "click TxtGiocatore"), "ignored");
  const std::string dorso = send(d, "get lblDorso");
  // The card back is picked at random, so either letter is accepted.
  EXPECT_TRUE(dorso == "R" || dorso == "B");
  EXPECT_EQ(send(d, "get lblScritteVarie 7").rfind("Il presente 'Tramberla' è un originale videogame", 0), 0u);
  EXPECT_EQ(audio_log(d), (std::vector<std::pair<int, std::string>>{{45, "Prev"}, {45, "Open"}, {45, "Play"}}));
  // Every tune is placed once.
  std::vector<bool> seen(18);
  // The 17 tunes fill choices 1 to 17 with each tune once; index 0 of seen stays unused.
  for (int p = 1; p <= 17; ++p) seen[std::stoi(send(d, "get lblScelte " + std::to_string(p)))] = true;
  for (int t = 1; t <= 17; ++t) EXPECT_TRUE(seen[t]) << t;
  EXPECT_EQ(send(d, "get lblScelte 0"), "0");

  // The splash ends exactly at 3000 ms: still visible at 2999, gone one millisecond later.
  send(d, "advance 2999");
  EXPECT_EQ(send(d, "get FraSplash visible"), "1");
  send(d, "advance 1");
  EXPECT_EQ(send(d, "get FraSplash visible"), "0");
  EXPECT_EQ(send(d, "get TxtGiocatore enabled"), "1");
  EXPECT_EQ(send(d, "get TmrSplash"), "0");
  EXPECT_EQ(send(d, "focus"), "Form") << "enabling the box does not give it the focus";
  // Once the splash ends, sound 18 replaces the start sound.
  EXPECT_EQ(audio_log(d), (std::vector<std::pair<int, std::string>>{{18, "Prev"}, {18, "Open"}, {18, "Play"}}));
}

}  // namespace
}  // namespace tramberla::test
