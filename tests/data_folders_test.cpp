// Where the game looks for its data tree, and the player's own copy of a
// shared one.
#include "platform/data_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace tramberla::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

TEST(DataFolders, TheOrderFollowsTheEnvironment) {
  const Strings system = {"/usr/share/games/", "/usr/local/share/games/", "/opt/"};
  struct Case {
    const char* what;
    DataFolderSources sources;
    Strings shared;
    std::string player;
  };
  const Case cases[] = {
      {"nothing set but the home", {.home = "/home/anna"}, system, "/home/anna/.local/share/"},
      {"XDG_DATA_HOME wins over the home",
       {.xdg_data_home = "/dati/anna", .home = "/home/anna"},
       system,
       "/dati/anna/"},
      {"a relative XDG_DATA_HOME is ignored",
       {.xdg_data_home = "dati", .home = "/home/anna/"},
       system,
       "/home/anna/.local/share/"},
      {"no home, no player's folder", {}, system, ""},
      {"XDG_DATA_DIRS backwards, relative and repeated entries skipped",
       {.xdg_data_dirs = "/primo:relativo:/usr/share/:/secondo/", .home = "/h"},
       {"/usr/share/games/", "/usr/local/share/games/", "/opt/", "/secondo/games/", "/primo/games/"},
       "/h/.local/share/"},
      {"an empty XDG_DATA_DIRS means the default", {.xdg_data_dirs = "", .home = "/h"}, system, "/h/.local/share/"},
      {"the install's own data folder after the fixed ones",
       {.home = "/h", .installed_data_parent = "/h/.local/share/games"},
       {"/usr/share/games/", "/usr/local/share/games/", "/opt/", "/h/.local/share/games/"},
       "/h/.local/share/"},
  };
  for (const Case& c : cases) {
    const DataFolders f = data_folders_from(c.sources);
    EXPECT_EQ(f.shared, c.shared) << c.what;
    EXPECT_EQ(f.player, c.player) << c.what;
  }
}

TEST(DataFolders, ThePlayersFolderAndThenTheProgramsAreProbedLast) {
  const DataFolders f = data_folders_from({.home = "/home/anna", .program_dir = "/home/anna/tramberla/build"});
  const Strings order = f.probe_order();
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[3], "/home/anna/.local/share/");
  EXPECT_EQ(order[4], "/home/anna/tramberla/build/");
}

// A shared tree, a player's data home and a driver over both.
struct SharedAndOwn {
  DataTree shared;
  DataTree home;  // only its folder is used: the player's data home
  std::string player() const { return home.root() + "casa/.local/share/"; }
  std::string own(const std::string& relative) const { return player() + "Tramberla/" + relative; }
  Started start(std::vector<std::string> extra = {}) const {
    DriverOptions options;
    options.candidates = Strings{shared.root(), player()};
    options.candidates->insert(options.candidates->end(), extra.begin(), extra.end());
    options.shared_candidates = 1;
    options.player_folder = player();
    Started s;
    s.driver = std::make_unique<Driver>(options);
    s.answer = s.driver->start();
    return s;
  }
};

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PlayerFolder, ASharedTreeGetsThePlayersOwnCopyWhichKeepsTheResults) {
  SharedAndOwn t;
  const std::string board = t.shared.read("Tramberla/Dati/Classifica.txt");
  const std::string settings = t.shared.read("Tramberla/Dati/Impostazioni.txt");
  auto s = t.start();
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(s.driver->window().startup_notice, "");
  EXPECT_EQ(send(*s.driver, "get lblDir"), t.player());
  EXPECT_EQ(read(t.own("Dati/Classifica.txt")), board);
  EXPECT_EQ(read(t.own("Dati/Impostazioni.txt")), settings);
  for (const char* folder : {"Carte", "Audio", "Musiche"}) {
    ASSERT_TRUE(fs::is_symlink(t.own(folder))) << folder;
    EXPECT_EQ(fs::read_symlink(t.own(folder)), t.shared.root() + "Tramberla/" + folder);
  }
  begin_game(*s.driver);
  play_perfect_game(*s.driver);
  send(*s.driver, "key 27");
  send(*s.driver, "click lblEsci 0");
  EXPECT_EQ(send(*s.driver, "advance 1500"), "exited");
  EXPECT_NE(read(t.own("Dati/Classifica.txt")), board);
  EXPECT_EQ(t.shared.read("Tramberla/Dati/Classifica.txt"), board);
  EXPECT_EQ(t.shared.read("Tramberla/Dati/Impostazioni.txt"), settings);

  // The next run keeps the player's results: the copy is made only once.
  const std::string played = read(t.own("Dati/Classifica.txt"));
  auto again = t.start();
  ASSERT_EQ(again.answer, "ready");
  EXPECT_EQ(read(t.own("Dati/Classifica.txt")), played);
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

TEST(PlayerFolder, WhenItCannotBeMadeThePlayerIsToldAndTheSharedTreeServes) {
  SharedAndOwn t;
  t.home.write("casa", "un file dove andrebbe la cartella");
  auto s = t.start();
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(s.driver->window().startup_notice,
            "Impossibile creare la cartella «" + t.home.root() +
                "casa»: c'è già un file con questo nome. Il gioco usa i dati comuni in «" + t.shared.root() +
                "Tramberla/»: lì la classifica e le impostazioni non si possono salvare.");
  EXPECT_EQ(send(*s.driver, "get lblDir"), t.shared.root());
}

TEST(PlayerFolder, ATreeThatIsNotSharedOrStandsBesideTheProgramIsUsedAsItIs) {
  SharedAndOwn t;
  DataTree beside_program;
  auto s = t.start({beside_program.root()});
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(send(*s.driver, "get lblDir"), beside_program.root());
  EXPECT_FALSE(fs::exists(t.own("")));

  DriverOptions options;
  options.candidates = Strings{t.shared.root(), t.player()};
  options.player_folder = t.player();  // no shared candidate
  Driver d(options);
  ASSERT_EQ(d.start(), "ready");
  EXPECT_EQ(send(d, "get lblDir"), t.shared.root());
  EXPECT_FALSE(fs::exists(t.own("")));
}

}  // namespace
}  // namespace tramberla::test
