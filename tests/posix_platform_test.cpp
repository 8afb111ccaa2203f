// What only a POSIX system has: permission bits, and the player's tree
// linked to the shared pictures, sounds and tunes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/headless.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

namespace fs = std::filesystem;

TEST(AtomicWriteOnPosix, TheNewFileKeepsOrdinaryPermissions) {
  DataTree tree;
  const std::string path = tree.root() + "Tramberla/Dati/Classifica.txt";
  FaultyFiles().write_atomically(path, "new contents");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IRGRP) << "not the temporary file's private mode";
}

TEST(PlayerFolder, ThePicturesSoundsAndTunesAreLinksToTheSharedOnes) {
  SharedAndOwn t;
  ASSERT_EQ(t.start().answer, "ready");
  for (const char* folder : {"Carte", "Audio", "Musiche"}) {
    ASSERT_TRUE(fs::is_symlink(t.own(folder))) << folder;
    EXPECT_EQ(fs::read_symlink(t.own(folder)), t.shared.root() + "Tramberla/" + folder);
  }
}

TEST(PlayerFolder, ALinkThatPointsNowhereIsRemadeAndTheSharedTreeIsUntouched) {
  SharedAndOwn t;
  ASSERT_EQ(t.start().answer, "ready");
  fs::remove(t.own("Carte"));
  fs::create_directory_symlink("/nessun/posto", t.own("Carte"));
  fs::remove(t.own("Audio"));
  fs::create_directory(t.own("Audio"));  // the player's own sounds
  auto s = t.start();
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(fs::read_symlink(t.own("Carte")), t.shared.root() + "Tramberla/Carte");
  EXPECT_FALSE(fs::is_symlink(t.own("Audio")));
}

// The working folder's tree is linked by its full path, which stays right
// when the game is started from elsewhere.
TEST(PlayerFolder, ATreeInTheWorkingFolderIsLinkedByItsFullPath) {
  SharedAndOwn t;
  DriverOptions options;
  options.candidates = std::vector<std::string>{t.player()};
  options.player_folder = t.player();
  Driver d(options);
  d.files().break_step(WriteStep::Create, EACCES);
  const InFolder in_tree(t.shared.path(""));
  ASSERT_EQ(d.start(), "ready");
  EXPECT_EQ(send(d, "get lblDir"), t.player());
  EXPECT_EQ(fs::read_symlink(t.own("Carte")), fs::current_path() / "Tramberla/Carte");
}

}  // namespace
}  // namespace tramberla::test
