// Where the game looks for its data tree, and the player's own copy of a
// shared one.
#include "platform/data_folders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "base/fatal_error.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// data_folders_from turns the environment's values and the account's home into a list of shared
// folders and one player's folder. Every result ends with a separator, and an unusable source
// gives an empty player's folder.
TEST(DataFolders, TheOrderFollowsTheEnvironment) {
  // The shared list used when XDG_DATA_DIRS is unset or empty.
  const Strings system = {"/usr/share/games/", "/usr/local/share/games/", "/opt/"};
  struct Case {
    const char* what;
    DataFolderSources sources;
    Strings shared;
    std::string player;
  };
  // The player's folder is an absolute XDG_DATA_HOME if there is one. Otherwise it is HOME plus
  // .local/share/, and HOME falls back to the account's home when it is unset, empty or relative.
  // A HOME that already ends in a slash gains no second one.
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
      {"no HOME: the account's home", {.account_home = "/home/anna"}, system, "/home/anna/.local/share/"},
      {"an empty HOME: the account's home",
       {.home = "", .account_home = "/home/anna"},
       system,
       "/home/anna/.local/share/"},
      {"a relative HOME: the account's home",
       {.xdg_data_home = "dati", .home = "casa", .account_home = "/home/anna"},
       system,
       "/home/anna/.local/share/"},
      {"HOME wins over the account's home",
       {.home = "/casa/anna", .account_home = "/home/anna"},
       system,
       "/casa/anna/.local/share/"},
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
  // Each failure message names its case.
  for (const Case& c : cases) {
    const DataFolders f = data_folders_from(c.sources);
    EXPECT_EQ(f.shared, c.shared) << c.what;
    EXPECT_EQ(f.player, c.player) << c.what;
  }
}

// The probe order lists the three shared folders first, then the player's folder, then the
// program's folder with a separator added.
TEST(DataFolders, ThePlayersFolderAndThenTheProgramsAreProbedLast) {
  const DataFolders f = data_folders_from({.home = "/home/anna", .program_dir = "/home/anna/tramberla/build"});
  const Strings order = f.probe_order();
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[3], "/home/anna/.local/share/");
  EXPECT_EQ(order[4], "/home/anna/tramberla/build/");
}

TEST(DataFolders, WindowsProbesItsSevenProgramFoldersAndFallsBackToTheProgramsOwn) {
  const DataFolders f = windows_data_folders_from({.system_drive = "D:\\",
                                                   .local_app_data = "C:\\Users\\Anna\\AppData\\Local",
                                                   .program_dir = "E:\\Giochi\\Tramberla"});
  // On Windows the probe order is only the seven program folders under the system drive, in this
  // fixed order.
  EXPECT_EQ(f.probe_order(),
            (Strings{"D:\\Programmi(x86)\\", "D:\\Program Files\\", "D:\\ProgramFiles\\", "D:\\Program Files (x86)\\",
                     "D:\\ProgramFiles (x86)\\", "D:\\ProgramFiles(x86)\\", "D:\\Programmi\\"}))
      << "the player's folder is no candidate";
  EXPECT_EQ(f.shared.size(), 7u);
  // Both LocalAppData and the program's folder gain a trailing backslash.
  EXPECT_EQ(f.player, "C:\\Users\\Anna\\AppData\\Local\\");
  EXPECT_EQ(f.program, "E:\\Giochi\\Tramberla\\");

  struct Case {
    std::optional<std::string> local_app_data;
    std::string player;
  };
  // An unset or relative LocalAppData gives no player's folder. A forward-slash path that already
  // ends in a slash is kept as it is, and a network path gains a backslash.
  const Case cases[] = {
      {std::nullopt, ""},
      {"AppData\\Local", ""},  // relative: not a folder of the player's
      {"C:/Users/Anna/AppData/Local/", "C:/Users/Anna/AppData/Local/"},
      {"\\\\server\\anna", "\\\\server\\anna\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windows_data_folders_from({.local_app_data = c.local_app_data}).player, c.player)
        << c.local_app_data.value_or("(unset)");
  }
}

// The Windows folders under a stand-in for the drive: the last one that
// holds a tree wins, so the Italian "Programmi" beats "Program Files".
TEST(DataFolders, WindowsTheLastProgramFolderWithATreeWins) {
  // drive serves only for its root, used as the system drive; tree is the data copied into three
  // of its program folders.
  DataTree tree, drive;
  const DataFolders f = windows_data_folders_from({.system_drive = drive.root()});
  // Trees go into shared[1], shared[6] and shared[3]. shared[6] is Programmi, last in the probe
  // order, and it wins whatever order the copies were made in.
  for (size_t i : {size_t{1}, size_t{6}, size_t{3}}) tree.copy_to(f.shared[i]);
  DriverOptions options;
  options.candidates = f.probe_order();
  // Marks how many leading candidates are shared folders.
  options.shared_candidates = f.shared.size();
  Driver d(options);
  ASSERT_EQ(d.start(), "ready");
  EXPECT_EQ(send(d, "get lblDir"), drive.root() + "Programmi\\");
}

// Once the player's own tree exists (an earlier start made it), an unpacked
// copy elsewhere, a second folder or a USB stick, still plays with its own
// tree when it can write there: the player's tree stands in only for one in
// a program folder or one that cannot be written.
TEST(DataFolders, OnWindowsThePlayersTreeStandsInOnlyForAProgramFolderOrATreeThatCannotBeWritten) {
  struct Case {
    const char* what;
    bool in_program_folder;
    bool writable;
    bool players_tree;
  };
  const Case cases[] = {
      {"an unpacked copy it can write", false, true, false},
      {"an unpacked copy it cannot write", false, false, true},
      {"a tree in a program folder", true, true, true},
  };
  for (const Case& c : cases) {
    DataTree drive, unpacked, players;
    const DataFolders f = windows_data_folders_from({.system_drive = drive.root()});
    // Only the program-folder case places the tree in shared[6]. The other cases find it through
    // fallback_root, the program's own folder.
    if (c.in_program_folder) unpacked.copy_to(f.shared[6]);
    DriverOptions options;
    options.candidates = f.probe_order();
    options.shared_candidates = f.shared.size();
    options.fallback_root = unpacked.root();
    options.player_folder = players.root();  // holds a tree already
    Driver d(options);
    // The unwritable case allows writes only under the player's folder.
    if (!c.writable) d.files().writable_only_under(players.root());
    const InFolder no_tree_here(unpacked.path("Tramberla/Carte"));
    ASSERT_EQ(d.start(), "ready") << c.what;
    EXPECT_EQ(d.window().startup_notice, "") << c.what;
    EXPECT_EQ(send(d, "get lblDir"), c.players_tree ? players.root() : unpacked.root()) << c.what;
  }
}

// SharedAndOwn pairs a shared tree with a home that has no tree yet. The start copies the data
// files and pictures into the player's folder and plays there, and a game's result changes only
// that copy.
TEST(PlayerFolder, ASharedTreeGetsThePlayersOwnCopyWhichKeepsTheResults) {
  SharedAndOwn t;
  const std::string board = t.shared.read("Tramberla/Dati/Classifica.txt");
  const std::string settings = t.shared.read("Tramberla/Dati/Impostazioni.txt");
  auto s = t.start();
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(s.driver->window().startup_notice, "");
  EXPECT_EQ(send(*s.driver, "get lblDir"), t.player());
  EXPECT_EQ(read_file(t.own("Dati/Classifica.txt")), board);
  EXPECT_EQ(read_file(t.own("Dati/Impostazioni.txt")), settings);
  EXPECT_EQ(read_file(t.own("Carte/01.jpg")), "card 1") << "the shared pictures, linked or copied";
  begin_game(*s.driver);
  play_perfect_game(*s.driver);
  send(*s.driver, "key 27");
  send(*s.driver, "click lblEsci 0");
  // Esc, then the first exit caption; 1500 ms later the driver reports that the program has ended.
  EXPECT_EQ(send(*s.driver, "advance 1500"), "exited");
  EXPECT_NE(read_file(t.own("Dati/Classifica.txt")), board);
  EXPECT_EQ(t.shared.read("Tramberla/Dati/Classifica.txt"), board);
  EXPECT_EQ(t.shared.read("Tramberla/Dati/Impostazioni.txt"), settings);

  // The next run keeps the player's results: the copy is made only once.
  const std::string played = read_file(t.own("Dati/Classifica.txt"));
  // A second start finds the player's copy and leaves its results as they are.
  auto again = t.start();
  ASSERT_EQ(again.answer, "ready");
  EXPECT_EQ(read_file(t.own("Dati/Classifica.txt")), played);
}

TEST(PlayerFolder, WhenItCannotBeMadeThePlayerIsToldAndTheSharedTreeServes) {
  SharedAndOwn t;
  // A plain file named casa sits where the player's folder would be created, so the folder cannot
  // be made.
  t.home.write("casa", "un file dove andrebbe la cartella");
  auto s = t.start();
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(s.driver->window().startup_notice,
            "Impossibile creare la cartella «" + shown_path(t.home.root() + "casa") +
                "»: c'è già un file con questo nome. Il gioco usa i dati comuni in «" +
                shown_path(t.shared.root() + "Tramberla/") +
                "»: lì la classifica e le impostazioni non si possono salvare.");
  EXPECT_EQ(send(*s.driver, "get lblDir"), t.shared.root());
}

TEST(PlayerFolder, ATreeThatIsNotSharedOrStandsBesideTheProgramIsUsedAsItIs) {
  SharedAndOwn t;
  DataTree beside_program;
  // A tree beside the program is played where it stands, and no copy of it is made in the player's
  // folder.
  auto s = t.start({beside_program.root()});
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(send(*s.driver, "get lblDir"), beside_program.root());
  EXPECT_FALSE(fs::exists(t.own("")));

  DriverOptions options;
  // Without shared_candidates no candidate counts as shared, so the first tree found is used as it
  // is.
  options.candidates = Strings{t.shared.root(), t.player()};
  options.player_folder = t.player();  // no shared candidate
  Driver d(options);
  ASSERT_EQ(d.start(), "ready");
  EXPECT_EQ(send(d, "get lblDir"), t.shared.root());
  EXPECT_FALSE(fs::exists(t.own("")));
}

// A copy unpacked into a protected folder: the tree is used through the
// player's own copy, whether a candidate or the program's folder found it.
TEST(PlayerFolder, ATreeThePlayerCannotWriteIntoGetsThePlayersOwnCopy) {
  struct Case {
    const char* what;
    bool as_candidate;
  };
  for (const Case c : {Case{"a candidate", true}, Case{"the program's folder", false}}) {
    SharedAndOwn t;
    // Without its leaderboard the shared folder holds no tree, so only the unpacked copy is left.
    t.shared.remove("Tramberla/Dati/Classifica.txt");  // no shared tree here
    DataTree unpacked;
    DriverOptions options;
    options.candidates = Strings{t.player()};
    // As a candidate the unpacked tree follows the player's folder; in either case fallback_root
    // also points at it.
    if (c.as_candidate) options.candidates->push_back(unpacked.root());
    options.fallback_root = unpacked.root();
    options.player_folder = t.player();
    Driver d(options);
    // The unpacked tree cannot be written, so the game copies it into the player's folder and
    // plays there.
    d.files().writable_only_under(t.player());
    const InFolder no_tree_here(unpacked.path("Tramberla/Carte"));
    ASSERT_EQ(d.start(), "ready") << c.what;
    EXPECT_EQ(d.window().startup_notice, "") << c.what;
    EXPECT_EQ(send(d, "get lblDir"), t.player()) << c.what;
    EXPECT_EQ(read_file(t.own("Dati/Classifica.txt")), unpacked.read("Tramberla/Dati/Classifica.txt")) << c.what;
    EXPECT_EQ(read_file(t.own("Carte/02.jpg")), "card 2") << c.what;
  }
}

// A save that is impossible already at start would end a whole game in an
// error: with no tree of the player's own to move to, the player hears of
// it before the first card.
TEST(PlayerFolder, ASaveThatCannotBeMadeIsToldAtStartWhenThereIsNoOtherTree) {
  struct Case {
    const char* what;
    bool players_own;  // the tree is the player's own copy, else the only one
    int error;
  };
  for (const Case c :
       {Case{"the only tree, on a read-only disk", false, EROFS}, Case{"the player's own tree", true, EACCES}}) {
    SharedAndOwn t;
    DriverOptions options;
    options.candidates = Strings{t.shared.root()};
    if (c.players_own) {
      options.candidates->push_back(t.player());
      // The shared root counts as shared, so the player's own copy in t.player() is used.
      options.shared_candidates = 1;
      options.player_folder = t.player();
    }
    Driver d(options);
    if (c.players_own) {
      // Writes are allowed only under a folder the tree is not in, so saving into the player's
      // tree fails; this case expects EACCES.
      d.files().writable_only_under(t.home.root() + "altrove/");
    } else {
      // Creating a file fails with EROFS, as on a read-only disk.
      d.files().break_step(WriteStep::Create, c.error);
    }
    ASSERT_EQ(d.start(), "ready") << c.what;
    const std::string tree = c.players_own ? t.player() : t.shared.root();
    EXPECT_EQ(send(d, "get lblDir"), tree) << c.what;
    // The notice names the tree's Dati folder and the reason text for the errno, and the game
    // still starts.
    EXPECT_EQ(d.window().startup_notice, "Impossibile salvare la classifica e le impostazioni nella cartella «" +
                                             shown_path(tree + "Tramberla/Dati") + "»: " + reason_for_errno(c.error) +
                                             ". Si può giocare, ma i risultati non verranno salvati.")
        << c.what;
  }
}

}  // namespace
}  // namespace tramberla::test
