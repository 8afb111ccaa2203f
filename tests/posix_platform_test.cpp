// What only a POSIX system has: permission bits, owners, symbolic and hard
// links, pipes and devices, and the player's tree linked to the shared
// pictures, sounds and tunes.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/fatal_error.h"
#include "platform/data_folders.h"
#include "platform/headless.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

namespace fs = std::filesystem;

struct stat stat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> kDataFiles = {"Classifica.txt", "Impostazioni.txt"};

// A whole game played and its result saved, by a driver that has ended.
void play_and_save(const DataTree& tree) {
  const Started s = start(tree);
  ASSERT_EQ(s.answer, "ready");
  begin_game(*s.driver);
  play_perfect_game(*s.driver);
  ASSERT_FALSE(s.driver->exit_status());
}

// Owners other than the test's own can be given only by the administrator.
bool administrator() { return ::geteuid() == 0; }

// A folder that takes no new file, for as long as `body` runs in a child
// process; what the body returns comes back, or nullopt when no such folder
// can be had here. An ordinary user is stopped by the folder's permission
// bits. The administrator is not, so the child gets a mount namespace of its
// own in which the folder is bound read-only onto itself: a read-only disk
// that the rest of the machine never sees. `reason` is what a save there
// fails with.
std::optional<std::string> with_read_only_folder(const std::string& folder, std::string& reason,
                                                 const std::function<std::string()>& body) {
  reason = reason_for_errno(administrator() ? EROFS : EACCES);
  if (!administrator() && ::chmod(folder.c_str(), 0555) != 0) return std::nullopt;
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    if (administrator() &&
        (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
         ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
         ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)) {
      ::_exit(3);
    }
    const std::string said = body();
    const bool written = ::write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(out[1]);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  const bool ended = child > 0 && ::waitpid(child, &status, 0) == child;
  if (!administrator()) ::chmod(folder.c_str(), 0755);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return said;
}

// Moves the tree's Dati folder to `elsewhere` and puts a link to it in its
// place.
void link_dati(const std::string& tree_root, const std::string& elsewhere) {
  fs::rename(tree_root + "Tramberla/Dati", elsewhere);
  fs::create_directory_symlink(elsewhere, tree_root + "Tramberla/Dati");
}

TEST(AtomicWriteOnPosix, ASaveKeepsTheFilesPermissionsOwnerAndGroup) {
  struct Case {
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  std::vector<Case> cases = {{0600, ::geteuid(), ::getegid()}, {0444, ::geteuid(), ::getegid()}};
  if (administrator()) cases.insert(cases.end(), {{0664, ::geteuid(), 4321}, {0640, 1234, 4321}});
  DataTree tree;
  const std::string path = tree.root() + "Tramberla/Dati/Classifica.txt";
  for (const Case& c : cases) {
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    FaultyFiles().write_atomically(path, "new contents");
    const struct stat st = stat_of(path);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.mode;
    EXPECT_EQ(st.st_uid, c.owner) << std::oct << c.mode;
    EXPECT_EQ(st.st_gid, c.group) << std::oct << c.mode;
    EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), "new contents");
  }
}

// A player who may not give the new file the old one's owner saves all
// the same, keeping the permissions.
TEST(AtomicWriteOnPosix, AnotherPlayersFileIsSavedWithWhatThisPlayerMayKeep) {
  if (!administrator()) GTEST_SKIP() << "only the administrator can act as another player";
  DataTree tree;
  const std::string folder = tree.root() + "Tramberla/Dati/";
  const std::string path = folder + "Classifica.txt";
  const uid_t nobody = 65534;
  ASSERT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
  ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
    try {
      FaultyFiles().write_atomically(path, "new contents");
    } catch (const FatalError&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), "new contents");
  const struct stat st = stat_of(path);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(st.st_uid, nobody);
  EXPECT_EQ(names_in(folder), kDataFiles);
}

// The leaderboard may live elsewhere, behind a link: the save updates the
// file the link leads to, makes its temporary file beside that one (a
// rename cannot cross file systems) and leaves the link a link; what a
// killed save left there goes too.
TEST(LinkedDataFiles, ASaveGoesThroughTheLinkToTheFileItLeadsTo) {
  DataTree elsewhere;
  const std::string shared = elsewhere.root() + "condivisa/";
  const std::string board = shared + "Classifica.txt";
  elsewhere.write("condivisa/link-relativo", "");
  fs::remove(shared + "link-relativo");
  fs::create_symlink("Classifica.txt", shared + "link-relativo");
  struct Case {
    const char* what;
    std::string link_to;
  };
  const Case cases[] = {
      {"an absolute link", board},
      {"a relative link",
       "../../../" + fs::path(elsewhere.root()).parent_path().filename().string() + "/condivisa/Classifica.txt"},
      {"a link to a relative link", shared + "link-relativo"},
  };
  for (const Case& c : cases) {
    DataTree tree;
    elsewhere.write("condivisa/Classifica.txt", starting_leaderboard_bytes());
    elsewhere.write("condivisa/Classifica.txt.tmp-Ab3xZ9", "\"left by a killed save");
    const std::string link = tree.root() + "Tramberla/Dati/Classifica.txt";
    fs::remove(link);
    fs::create_symlink(c.link_to, link);
    play_and_save(tree);
    EXPECT_TRUE(fs::is_symlink(link)) << c.what;
    EXPECT_EQ(fs::read_symlink(link), c.link_to) << c.what;
    EXPECT_NE(read_file(board), starting_leaderboard_bytes()) << c.what << ": the result is in the linked file";
    EXPECT_EQ(names_in(shared), (std::vector<std::string>{"Classifica.txt", "link-relativo"})) << c.what;
    EXPECT_EQ(names_in(tree.root() + "Tramberla/Dati"), kDataFiles) << c.what;
  }
}

// A link that another user put there is not followed: in a folder others
// may write into it could lead this player's save onto any file of theirs.
TEST(LinkedDataFiles, ALinkOfAnotherUsersIsReplacedAndWhatItLeadsToIsLeftAlone) {
  if (!administrator()) GTEST_SKIP() << "only the administrator can make another user's link";
  DataTree tree, elsewhere;
  elsewhere.write("segreto.txt", starting_leaderboard_bytes());
  const std::string target = elsewhere.root() + "segreto.txt";
  const std::string link = tree.root() + "Tramberla/Dati/Classifica.txt";
  fs::remove(link);
  fs::create_symlink(target, link);
  ASSERT_EQ(::lchown(link.c_str(), 1234, 1234), 0);
  play_and_save(tree);
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_NE(tree.read("Tramberla/Dati/Classifica.txt"), starting_leaderboard_bytes());
  EXPECT_EQ(read_file(target), starting_leaderboard_bytes());
}

// Other hard links of the file keep the old contents, whole: writing the
// file in place would keep them together, but a failure midway would leave
// half a file under every name.
TEST(LinkedDataFiles, AnotherHardLinkKeepsTheOldContentsWhole) {
  DataTree tree;
  const std::string path = tree.root() + "Tramberla/Dati/Classifica.txt";
  const std::string other = tree.root() + "copia di Classifica.txt";
  fs::create_hard_link(path, other);
  play_and_save(tree);
  EXPECT_NE(tree.read("Tramberla/Dati/Classifica.txt"), starting_leaderboard_bytes());
  EXPECT_EQ(read_file(other), starting_leaderboard_bytes());
  EXPECT_EQ(stat_of(path).st_nlink, 1u);
}

// Each copy saves the tables it read at start: two data folders whose
// leaderboards are one file are one folder.
TEST(LinkedDataFiles, TwoDataFoldersLinkedToOneLeaderboardServeOneCopy) {
  DataTree one, two, elsewhere;
  elsewhere.write("condivisa/Classifica.txt", starting_leaderboard_bytes());
  for (const DataTree* tree : {&one, &two}) {
    fs::remove(tree->path("Tramberla/Dati/Classifica.txt"));
    fs::create_symlink(elsewhere.root() + "condivisa/Classifica.txt", tree->path("Tramberla/Dati/Classifica.txt"));
  }
  const Started first = start(one);
  ASSERT_EQ(first.answer, "ready");
  EXPECT_EQ(start(two).answer, "error: Tramberla è già aperto con i dati della cartella «" + elsewhere.root() +
                                   "condivisa»: chiudi l'altra finestra del gioco prima di aprirne un'altra.");
}

// A pipe would block the start before any window, a device fill the
// memory: anything but a regular file is refused before it is read.
TEST(NonRegularDataFiles, AreRefusedAtOnceNamingTheFile) {
  struct Case {
    const char* file;
    const char* link_to;  // a pipe when none
  };
  const Case cases[] = {
      {"Dati/Classifica.txt", nullptr},   {"Dati/Classifica.txt", "/dev/zero"},
      {"Dati/Impostazioni.txt", nullptr}, {"Dati/Impostazioni.txt", "/dev/urandom"},
      {"Carte/Dorso Rosso.jpg", nullptr},
  };
  for (const Case& c : cases) {
    DataTree tree;
    const std::string path = tree.root() + "Tramberla/" + c.file;
    fs::remove(path);
    if (c.link_to) {
      fs::create_symlink(c.link_to, path);
    } else {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    }
    const std::string action = fs::path(c.file).extension() == ".jpg" ? "caricare l'immagine" : "leggere il file";
    EXPECT_EQ(start(tree).answer, "error: Impossibile " + action + " «" + path + "»: non è un file normale.")
        << c.file << " " << (c.link_to ? c.link_to : "(pipe)");
  }
}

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

// A game killed while it linked a shared folder leaves the link it was
// about to rename; the next run that holds the tree removes every such one,
// whoever made it, and nothing else.
TEST(PlayerFolder, LinksThatAKilledStartLeftAreRemovedAtTheNextStart) {
  SharedAndOwn t;
  ASSERT_EQ(t.start().answer, "ready");
  const std::string shared_cards = t.shared.root() + "Tramberla/Carte";
  fs::create_directory_symlink(shared_cards, t.own("Carte.tmp-99999"));
  fs::create_directory_symlink("/nessun/posto", t.own("Musiche.tmp-1"));
  fs::create_directory_symlink(shared_cards, t.own("Carte.tmp-abc"));  // not a process number
  fs::create_directory_symlink(shared_cards, t.own("Dati.tmp-2"));     // not a shared folder's
  fs::create_directory(t.own("Audio.tmp-3"));                          // a real folder: the player's
  const std::vector<std::string> left = {"Audio", "Audio.tmp-3", "Carte",  "Carte.tmp-abc",
                                         "Dati",  "Dati.tmp-2",  "Musiche"};
  {
    // Another copy holds the tree: it is not touched.
    DriverOptions options;
    options.candidates = std::vector<std::string>{t.shared.root(), t.player()};
    options.shared_candidates = 1;
    options.player_folder = t.player();
    Driver d(options);
    d.files().fake_claims(FolderClaim::Another);
    ASSERT_NE(d.start(), "ready");
    EXPECT_EQ(names_in(t.own("")).size(), left.size() + 2);
  }
  ASSERT_EQ(t.start().answer, "ready");
  EXPECT_EQ(names_in(t.own("")), left);
  EXPECT_EQ(fs::read_symlink(t.own("Carte")), shared_cards);
}

// A tree whose Dati is a link to a read-only folder cannot keep a result:
// the game plays in the player's own tree from the start, and the whole
// game's result is kept there.
TEST(PlayerFolder, ATreeWhoseDatiLeadsToAReadOnlyFolderIsPlayedInThePlayersOwn) {
  SharedAndOwn t;
  DataTree unpacked, elsewhere;
  t.shared.remove("Tramberla/Dati/Classifica.txt");  // no shared tree here
  const std::string read_only = elsewhere.root() + "dati";
  link_dati(unpacked.root(), read_only);
  std::string reason;
  const std::optional<std::string> said = with_read_only_folder(read_only, reason, [&] {
    DriverOptions options;
    options.candidates = std::vector<std::string>{t.player(), unpacked.root()};
    options.player_folder = t.player();
    Driver d(options);
    if (d.start() != "ready") return std::string("not started");
    const std::string root = d.execute("get lblDir");
    begin_game(d);
    play_perfect_game(d);
    return root + "|" + d.window().startup_notice + "|" + (d.exit_status() ? "ended" : "playing");
  });
  if (!said) GTEST_SKIP() << "no read-only folder can be had here";
  EXPECT_EQ(*said, t.player() + "||playing");
  EXPECT_NE(read_file(t.own("Dati/Classifica.txt")), starting_leaderboard_bytes()) << "the result is kept";
  EXPECT_EQ(read_file(read_only + "/Classifica.txt"), starting_leaderboard_bytes());
}

// The player's own tree itself cannot keep a result: nowhere else to go,
// the player is told before the first card, naming the folder and why.
TEST(PlayerFolder, ThePlayersOwnDatiLeadingToAReadOnlyFolderIsToldAtStart) {
  SharedAndOwn t;
  DataTree elsewhere;
  ASSERT_EQ(t.start().answer, "ready");
  const std::string read_only = elsewhere.root() + "dati";
  link_dati(t.player(), read_only);
  std::string reason;
  const std::optional<std::string> said = with_read_only_folder(read_only, reason, [&] {
    auto s = t.start();
    return s.answer + "|" + s.driver->execute("get lblDir") + "|" + s.driver->window().startup_notice;
  });
  if (!said) GTEST_SKIP() << "no read-only folder can be had here";
  EXPECT_EQ(*said, "ready|" + t.player() + "|Impossibile salvare la classifica e le impostazioni nella cartella «" +
                       t.own("Dati") + "»: " + reason + ". Si può giocare, ma i risultati non verranno salvati.");
}

// Without a usable HOME the player's folder is where the system puts the
// account's home (the password database), as a shell's "~" would be.
TEST(DataFolders, WithoutAUsableHomeThePlayersFolderIsInTheAccountsHome) {
  const passwd* account = ::getpwuid(::getuid());
  ASSERT_NE(account, nullptr);
  std::string expected = account->pw_dir;
  if (expected.empty() || expected.back() != '/') expected += '/';
  expected += ".local/share/";
  const char* home = std::getenv("HOME");
  const std::optional<std::string> saved = home ? std::optional<std::string>(home) : std::nullopt;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved_data_home = data_home ? std::optional<std::string>(data_home) : std::nullopt;
  ::unsetenv("XDG_DATA_HOME");
  for (const char* value : {static_cast<const char*>(nullptr), "", "relativa/casa"}) {
    if (value) {
      ::setenv("HOME", value, 1);
    } else {
      ::unsetenv("HOME");
    }
    EXPECT_EQ(this_machines_data_folders().player, expected) << (value ? value : "(unset)");
  }
  ::setenv("XDG_DATA_HOME", "relativa", 1);  // not a folder of the player's either
  EXPECT_EQ(this_machines_data_folders().player, expected);
  if (saved) ::setenv("HOME", saved->c_str(), 1);
  if (!saved) ::unsetenv("HOME");
  if (saved_data_home) ::setenv("XDG_DATA_HOME", saved_data_home->c_str(), 1);
  if (!saved_data_home) ::unsetenv("XDG_DATA_HOME");
}

// The working folder's tree is linked by its full path, which stays right
// when the game is started from elsewhere.
TEST(PlayerFolder, ATreeInTheWorkingFolderIsLinkedByItsFullPath) {
  SharedAndOwn t;
  DriverOptions options;
  options.candidates = std::vector<std::string>{t.player()};
  options.player_folder = t.player();
  Driver d(options);
  d.files().writable_only_under(t.player());
  const InFolder in_tree(t.shared.path(""));
  ASSERT_EQ(d.start(), "ready");
  EXPECT_EQ(send(d, "get lblDir"), t.player());
  EXPECT_EQ(fs::read_symlink(t.own("Carte")), fs::current_path() / "Tramberla/Carte");
}

}  // namespace
}  // namespace tramberla::test
