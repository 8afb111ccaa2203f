// The data folder under unlucky conditions: a second copy of the game on
// it, what a killed run left behind there, files too big to be the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "platform/headless.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

namespace fs = std::filesystem;

// Makes a file longer, with zero bytes, by writing its new last byte. Not
// fs::resize_file: MinGW's C library checks the free space first by walking
// the system's volumes, which under Wine in a freshly made root can fail and
// report "File too large".
void grow_file(const fs::path& file, std::uintmax_t size) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(static_cast<std::streamoff>(size - 1));
  out.put('\0');
  out.close();
  ASSERT_TRUE(out) << "could not grow " << file.string() << " to " << size << " bytes";
  ASSERT_EQ(fs::file_size(file), size);
}

std::string second_copy_report(const std::string& folder) {
  return "error: Tramberla è già aperto con i dati della cartella «" + shown_path(folder) +
         "»: chiudi l'altra finestra del gioco prima di aprirne un'altra.";
}

// Names that the game's atomic writes and folder trials make, as a kill
// between making and renaming (or deleting) them leaves them; and names
// that only look alike.
#ifdef _WIN32
const std::vector<std::string> kLeftovers = {"Classifica.txt.tmp-4242-0", "Impostazioni.txt.tmp-17-12",
                                             ".tramberla-99-1"};
const std::vector<std::string> kLookalikes = {
    "Classifica.txt.tmp-4242",   "Classifica.txt.tmp-42a-0", "Classifica.txt.tmp--1", "Classifica.txt.tmp-1-",
    "Classifica.txt.tmp",        "Classifica.txt.bak",       "Note.txt.tmp-1-2",      ".tramberla-1",
    "Classifica.txt.tmp-1-2.txt"};
#else
const std::vector<std::string> kLeftovers = {"Classifica.txt.tmp-Ab3xZ9", "Impostazioni.txt.tmp-000000",
                                             ".tramberla-q1W2e3"};
const std::vector<std::string> kLookalikes = {
    "Classifica.txt.tmp-Ab3xZ", "Classifica.txt.tmp-Ab3xZ9a", "Classifica.txt.tmp-Ab3x-9", "Classifica.txt.tmp",
    "Classifica.txt.bak",       "Note.txt.tmp-Ab3xZ9",        "classifica.txt.tmp-Ab3xZ9", ".tramberla-q1W2e"};
#endif

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(utf8_path(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(StaleTemporaries, WhatAKilledSaveLeftBesideTheDataFilesGoesAtTheNextStartAndNothingElse) {
  DataTree tree;
  for (const std::string& name : kLeftovers) tree.write("Tramberla/Dati/" + name, "\"half a");
  for (const std::string& name : kLookalikes) tree.write("Tramberla/Dati/" + name, "the player's own");
  fs::create_directory(tree.path("Tramberla/Dati/Classifica.txt.tmp-Zz9Zz9"));  // a folder is never the game's
  const Started s = start(tree);
  ASSERT_EQ(s.answer, "ready");
  std::vector<std::string> expected = kLookalikes;
  expected.insert(expected.end(), {"Classifica.txt", "Classifica.txt.tmp-Zz9Zz9", "Impostazioni.txt"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(tree.path("Tramberla/Dati")), expected);
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), starting_leaderboard_bytes());
}

TEST(StaleTemporaries, StayWhenTheFolderCannotBeClaimed) {
  DataTree tree;
  tree.write("Tramberla/Dati/" + kLeftovers[0], "\"half a");
  DriverOptions options;
  options.candidates = std::vector<std::string>{tree.root()};
  Driver d(options);
  d.files().fake_claims(FolderClaim::Unguarded);
  ASSERT_EQ(d.start(), "ready") << "no locks here: the game plays all the same";
  EXPECT_TRUE(fs::exists(tree.path("Tramberla/Dati/" + kLeftovers[0])))
      << "another copy may be writing it: without a claim nothing goes";
}

// Each copy saves the tables it read at its start: a second copy's save
// would wipe the first one's result.
TEST(TwoCopies, TheSecondOnTheSameFolderStopsBeforeWritingAndTheFirstKeepsItsResult) {
  DataTree tree;
  const Started first = start(tree);
  ASSERT_EQ(first.answer, "ready");
  const std::string settings = tree.read("Tramberla/Dati/Impostazioni.txt");
  tree.write("Tramberla/Dati/" + kLeftovers[0], "\"being written by the first copy");

  const Started second = start(tree);
  EXPECT_EQ(second.answer, second_copy_report(tree.root() + "Tramberla/Dati"));
  EXPECT_EQ(second.driver->exit_status(), 1);
  EXPECT_TRUE(fs::exists(tree.path("Tramberla/Dati/" + kLeftovers[0])));

  begin_game(*first.driver);
  play_perfect_game(*first.driver);
  const std::string board = tree.read("Tramberla/Dati/Classifica.txt");
  EXPECT_NE(board, starting_leaderboard_bytes()) << "the first copy's result is saved";
  EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), settings);
}

TEST(TwoCopies, TheFolderIsFreeOnceTheFirstCopyHasEnded) {
  DataTree tree;
  {
    const Started first = start(tree);
    ASSERT_EQ(first.answer, "ready");
  }
  EXPECT_EQ(start(tree).answer, "ready");
}

TEST(TwoCopies, CopiesOnDifferentFoldersPlayTogether) {
  DataTree one, two;
  const Started first = start(one);
  ASSERT_EQ(first.answer, "ready");
  EXPECT_EQ(start(two).answer, "ready");
}

// The largest file the game reads, with room for the longest names a
// player could keep: two million characters in all twenty name cells.
TEST(FileSize, ALeaderboardOfTwoMillionCharacterNamesLoadsAndOneTooBigToBeTheGamesIsRefused) {
  DataTree tree;
  const std::string name(2'000'000, 'N');
  std::string board;
  for (int row = 1; row <= 10; ++row) {
    board += "\"" + name + "\"\r\n\"" + std::to_string(100 * row) + "\"\r\n\"" + name + "\"\r\n\"" +
             std::to_string(60 * row) + "\"\r\n";
  }
  tree.write("Tramberla/Dati/Classifica.txt", board);
  {
    const Started s = start(tree);
    ASSERT_EQ(s.answer, "ready");
    EXPECT_EQ(send(*s.driver, "get lblNomeTempo 10"), name);
  }

  const std::string path = tree.root() + "Tramberla/Dati/Classifica.txt";
  grow_file(native_path(path), kMaxFileBytes);
  EXPECT_EQ(FaultyFiles().read_whole(path).size(), kMaxFileBytes);
  grow_file(native_path(path), kMaxFileBytes + 1);
  EXPECT_EQ(start(tree).answer,
            "error: Impossibile leggere il file «" + shown_path(path) + "»: il file è troppo grande (oltre 64 MB).");
}

// The game never writes what it would refuse to read back.
TEST(FileSize, AWriteTooBigToBeReadBackLeavesTheOldFileWhole) {
  DataTree tree;
  const std::string path = tree.root() + "Tramberla/Dati/Classifica.txt";
  FaultyFiles files;
  EXPECT_EQ(report_of([&] { files.write_atomically(path, std::string(kMaxFileBytes + 1, 'x')); }),
            "Impossibile scrivere il file «" + shown_path(path) + "»: il file sarebbe troppo grande (oltre 64 MB).");
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), starting_leaderboard_bytes());
  EXPECT_EQ(names_in(tree.path("Tramberla/Dati")), (std::vector<std::string>{"Classifica.txt", "Impostazioni.txt"}));
}

}  // namespace
}  // namespace tramberla::test
