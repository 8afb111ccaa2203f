// What only Windows has: backslashes, files locked by other programs, its
// error codes, attributes, access lists and devices, named mutexes, its
// program folders, and the player's tree made of copies.
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/fatal_error.h"
#include "long_folder.h"
#include "platform/data_folders.h"
#include "platform/headless.h"
#include "platform/windows_files.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

namespace fs = std::filesystem;

// The file held open, shared with nobody, as another program may hold it.
class Locked {
 public:
  // Share mode 0 makes every other open of the file fail with a sharing violation while this
  // handle lives. OPEN_EXISTING leaves a missing file unopened, which held() reports.
  explicit Locked(const std::string& path)
      : h_(CreateFileW(wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Locked() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  // Not copyable, so the handle is closed exactly once, by the destructor.
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  bool held() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// A report turns forward slashes into backslashes and names the file that could not be opened.
TEST(WindowsFiles, ReportsShowThePathWithBackslashes) {
  EXPECT_EQ(report_of([] { NativeFiles().read_whole("C:/nessuna/cartella/Tramberla/Dati/Classifica.txt"); }),
            "Impossibile aprire il file «C:\\nessuna\\cartella\\Tramberla\\Dati\\Classifica.txt»: file non trovato.");
}

TEST(WindowsFiles, AFileThatAnotherProgramHoldsIsReportedAsInUseAndKeptWhole) {
  DataTree tree;
  const std::string path = tree.root() + "Tramberla/Dati/Classifica.txt";
  const std::string old = tree.read("Tramberla/Dati/Classifica.txt");
  {
    const Locked lock(path);
    ASSERT_TRUE(lock.held());
    EXPECT_EQ(report_of([&] { NativeFiles().read_whole(path); }),
              "Impossibile aprire il file «" + shown_path(path) + "»: il file è in uso da un altro programma.");
    // Only the start of the write report is fixed: rfind from position 0 is a prefix test, and the
    // reason after the prefix is not checked.
    const std::string report = report_of([&] { NativeFiles().write_atomically(path, "new"); });
    EXPECT_EQ(report.rfind("Impossibile scrivere il file «" + shown_path(path) + "»: ", 0), 0u) << report;
  }
  // After the lock is gone the old contents are still there, and Dati holds just its two files.
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), old);
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(tree.path("Tramberla/Dati"))) ++files;
  EXPECT_EQ(files, 2u) << "no temporary file left behind";
}

// Each Windows code must give the same reason text as its C library counterpart, so reports read
// alike whichever kind of code failed. Sharing and lock violations have their own wording, and an
// unknown code shows its number.
TEST(WindowsFiles, ErrorCodesHaveTheCLibrarysReasons) {
  const std::pair<DWORD, std::string> cases[] = {
      {ERROR_FILE_NOT_FOUND, reason_for_errno(ENOENT)},
      {ERROR_PATH_NOT_FOUND, reason_for_errno(ENOENT)},
      {ERROR_ACCESS_DENIED, reason_for_errno(EACCES)},
      {ERROR_WRITE_PROTECT, reason_for_errno(EROFS)},
      {ERROR_DISK_FULL, reason_for_errno(ENOSPC)},
      {ERROR_HANDLE_DISK_FULL, reason_for_errno(ENOSPC)},
      {ERROR_TOO_MANY_OPEN_FILES, reason_for_errno(EMFILE)},
      {ERROR_FILENAME_EXCED_RANGE, reason_for_errno(ENAMETOOLONG)},
      {ERROR_CRC, reason_for_errno(EIO)},
      {ERROR_SHARING_VIOLATION, "il file è in uso da un altro programma"},
      {ERROR_LOCK_VIOLATION, "il file è in uso da un altro programma"},
      {1295, "quota del disco superata"},  // ERROR_DISK_QUOTA_EXCEEDED
      {ERROR_NOT_SAME_DEVICE, reason_for_errno(EXDEV)},
      {12345, "errore imprevisto del sistema (codice 12345)"},
  };
  for (const auto& [code, reason] : cases) EXPECT_EQ(reason_for_windows_error(code), reason) << code;
}

TEST(WindowsFiles, NamesBeyondAsciiGoThroughTheWideCallsWhole) {
  const std::string name = "Partite di Às ❤ 日本";
  // Round trip through UTF-16 and back; the second check shows "Às" is decoded as UTF-8 into one
  // wide character, not one per byte.
  EXPECT_EQ(utf8(wide(name)), name);
  EXPECT_EQ(wide("Às"), L"\u00C0s");
}

TEST(LongPaths, EveryPathBecomesTheFullLongFormOfWhatWindowsWouldOpen) {
  // Starting from 3 characters and adding 9 at a time, the loop stops at 3 + 33 × 9 = 300, beyond
  // the 260 of MAX_PATH.
  std::string deep = "C:\\";
  while (deep.size() < 300) deep += "cartella\\";
  std::wstring working(MAX_PATH, L'\0');
  // GetCurrentDirectoryW returns the length without the terminator when the path fits, so the
  // resize trims the buffer to the directory. The trailing backslash lets the relative case append
  // straight on.
  working.resize(GetCurrentDirectoryW(MAX_PATH, working.data()));
  if (working.back() != L'\\') working += L'\\';
  const std::pair<std::string, std::wstring> cases[] = {
      {"C:/Giochi/Tramberla/Dati/Classifica.txt", L"\\\\?\\C:\\Giochi\\Tramberla\\Dati\\Classifica.txt"},
      {"d:\\a\\.\\b\\..\\c\\", L"\\\\?\\d:\\a\\c\\"},
      {"C:\\a\\..\\..\\b//c", L"\\\\?\\C:\\b\\c"},
      {"C:\\punto.\\spazio \\Dati", L"\\\\?\\C:\\punto.\\spazio \\Dati"},
      {"C:\\Àngela\\日本", L"\\\\?\\C:\\\u00C0ngela\\\u65E5\u672C"},
      {"\\\\server\\share\\Tramberla\\..\\..\\x", L"\\\\?\\UNC\\server\\share\\x"},
      {"//server/share/Dati/", L"\\\\?\\UNC\\server\\share\\Dati\\"},
      {"\\\\?\\C:\\già/così", L"\\\\?\\C:\\gi\u00E0/cos\u00EC"},
      {"\\\\.\\COM1", L"\\\\.\\COM1"},
      {"NUL", L"\\\\.\\NUL"},
      {"Tramberla/Dati/", L"\\\\?\\" + working + L"Tramberla\\Dati\\"},
      {deep + "Dati/../Dati/Classifica.txt", L"\\\\?\\" + wide(deep) + L"Dati\\Classifica.txt"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(long_path(path), expected) << path;
  EXPECT_EQ(system_file_name(deep + "Audio/Liv.wav"), "\\\\?\\" + deep + "Audio\\Liv.wav");
}

// The data tree copied, byte for byte, under a folder whose name a short
// path cannot reach.
void put_tree(const DataTree& tree, const LongFolder& folder) {
  folder.make_folder("Tramberla");
  for (const auto& entry : fs::recursive_directory_iterator(tree.path("Tramberla"))) {
    const std::string relative = "Tramberla/" + utf8_path(fs::relative(entry.path(), tree.path("Tramberla")));
    // The recursive walk yields a folder before what it holds, so each make_folder comes before
    // the writes into it.
    if (entry.is_directory()) {
      folder.make_folder(relative);
    } else {
      folder.write(relative, read_file(utf8_path(entry.path())));
    }
  }
}

// Every file call of a game, from the probe to the save, with the
// writability probe and the removal of what a killed save left behind: any
// one that bypassed the long form would miss the folder and stop the game,
// move it to the player's tree or leave the litter.
TEST(LongPaths, ATreeDeeperThan260CharactersIsFoundPlayedAndSaved) {
  LongFolder deep, players;
  // The folder must be unreachable by a plain path, or the test would prove nothing about the long
  // form.
  ASSERT_TRUE(deep.hidden_from_short_paths()) << "this system reaches the folder without the long form";
  put_tree(DataTree(), deep);
  // A leftover named like a save's temporary file, which the run must remove.
  deep.write("Tramberla/Dati/Classifica.txt.tmp-99999-0", "left by a killed save");
  ASSERT_GT(deep.root().size(), 300u);
  DriverOptions options;
  // The deep tree is the only candidate, so finding it at all needs the long form.
  options.candidates = std::vector<std::string>{deep.root()};
  options.player_folder = players.root();
  Driver d(options);
  ASSERT_EQ(d.start(), "ready");
  EXPECT_EQ(d.window().startup_notice, "");
  EXPECT_EQ(send(d, "get lblDir"), deep.root());
  begin_game(d);
  play_perfect_game(d);
  send(d, "key 27");
  send(d, "click lblEsci 0");
  EXPECT_EQ(send(d, "advance 1500"), "exited");
  // Changed leaderboard bytes show the save reached the deep file.
  EXPECT_NE(deep.read("Tramberla/Dati/Classifica.txt"), starting_leaderboard_bytes());
  std::vector<std::string> names = deep.names("Tramberla/Dati");
  std::sort(names.begin(), names.end());
  // Only the two data files remain: the leftover is gone and the save left no temporary file of
  // its own.
  EXPECT_EQ(names, (std::vector<std::string>{"Classifica.txt", "Impostazioni.txt"}));
  EXPECT_TRUE(players.names("").empty()) << "the tree was writable: no player's copy";
}

// The player's copy of a shared tree, both deeper than 260 characters:
// folders made, pictures copied, the two files copied once.
TEST(LongPaths, ThePlayersCopyOfADeepSharedTreeIsMadeInADeepFolder) {
  LongFolder shared, players;
  ASSERT_TRUE(shared.hidden_from_short_paths());
  put_tree(DataTree(), shared);
  DriverOptions options;
  options.candidates = std::vector<std::string>{shared.root()};
  // The first candidate counts as shared, so the game makes and uses the player's copy instead.
  options.shared_candidates = 1;
  options.player_folder = players.root();
  Driver d(options);
  ASSERT_EQ(d.start(), "ready");
  EXPECT_EQ(d.window().startup_notice, "");
  EXPECT_EQ(send(d, "get lblDir"), players.root());
  // These reads show the copies reached the deep player's folder whole.
  EXPECT_EQ(players.read("Tramberla/Carte/07.jpg"), "card 7");
  EXPECT_EQ(players.read("Tramberla/Dati/Classifica.txt"), starting_leaderboard_bytes());
}

// One named mutex per folder, however the folder is spelt.
TEST(WindowsFolderClaims, OneFolderHoweverSpeltHasOneHolderUntilItLetsGo) {
  DataTree tree;
  const std::string dati = tree.root() + "Tramberla/Dati/";
  std::string shouted = dati;
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string backslashed = dati;
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  auto first = std::make_unique<FaultyFiles>();
  ASSERT_EQ(first->claim_folder(dati), FolderClaim::Ours);
  // A holder that claims its own folder again, even spelt differently, is not refused.
  EXPECT_EQ(first->claim_folder(shouted), FolderClaim::Ours) << "a folder it holds already";
  {
    // While InFolder is in scope, the relative "Dati/" is one more spelling of the same folder.
    const InFolder in_tree(tree.path("Tramberla"));
    for (const std::string& spelling : {dati, shouted, backslashed, tree.root() + "Tramberla/Dati",
                                        tree.root() + "Tramberla/Carte/../Dati/", std::string("Dati/")}) {
      // Each new FaultyFiles is a separate holder, so every spelling must be refused while first
      // lives.
      EXPECT_EQ(FaultyFiles().claim_folder(spelling), FolderClaim::Another) << spelling;
    }
  }
  EXPECT_EQ(FaultyFiles().claim_folder(tree.root() + "Tramberla/Carte/"), FolderClaim::Ours);
  first.reset();
  EXPECT_EQ(FaultyFiles().claim_folder(dati), FolderClaim::Ours) << "let go of with its holder";
}

// Gives the file's access list as SDDL text so that two reads can be compared as strings. "(none)"
// stands for a failed read or conversion, and both buffers the calls allocate are freed with
// LocalFree.
std::wstring access_list(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                            nullptr, &descriptor) != ERROR_SUCCESS) {
    return L"(none)";
  }
  LPWSTR text = nullptr;
  ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                       nullptr);
  std::wstring out = text ? text : L"(none)";
  LocalFree(text);
  LocalFree(descriptor);
  return out;
}

// What the player set on the file stays: hidden, and who may read it.
TEST(WindowsFiles, ASaveKeepsTheFilesAttributesAndAccessList) {
  DataTree tree;
  const std::string path = tree.root() + "Tramberla/Dati/Classifica.txt";
  ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
  PSECURITY_DESCRIPTOR own = nullptr;
  // A protected list built from SDDL text. The protected flag below keeps inherited entries from
  // coming back in, so any change the save made would show.
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;WD)(A;;FR;;;BU)", SDDL_REVISION_1,
                                                                   &own, nullptr));
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  GetSecurityDescriptorDacl(own, &present, &dacl, &defaulted);
  ASSERT_EQ(SetNamedSecurityInfoW(wide(path).data(), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                  dacl, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  // dacl points into own, so own is freed only after the list has been set.
  LocalFree(own);
  const std::wstring before = access_list(path);

  FaultyFiles().write_atomically(path, "new contents");
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), "new contents");
  EXPECT_TRUE(GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);
  // The same SDDL text before and after shows the replacement took over the old file's access
  // list, as it did the hidden attribute.
  EXPECT_EQ(access_list(path), before);
}

TEST(WindowsFiles, ADeviceIsNoFileOfTheGames) {
  // NUL opens as a device, not a file, and the report keeps the name as given.
  EXPECT_EQ(report_of([] { NativeFiles().read_whole("NUL"); }),
            "Impossibile leggere il file «NUL»: non è un file normale.");
}

TEST(WindowsFolders, TheSevenProgramFoldersOfDriveCWithTheProgramsFolderAsFallbackAndLocalAppDataForThePlayer) {
  const std::wstring local = L"C:\\Users\\Àngela\\AppData\\Local";
  wchar_t saved[32768];
  // A return of 0 means the variable was unset; 32768 characters covers the longest value a
  // variable can hold.
  const DWORD had = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, 32768);
  SetEnvironmentVariableW(L"LOCALAPPDATA", local.c_str());
  const DataFolders f = this_machines_data_folders();
  // Restored at once, or removed again through nullptr if it was unset, so later tests see the
  // machine's own value.
  SetEnvironmentVariableW(L"LOCALAPPDATA", had ? saved : nullptr);

  // Seven folders on drive C, in this order, which is also the probe order checked below.
  EXPECT_EQ(f.shared, (std::vector<std::string>{"C:\\Programmi(x86)\\", "C:\\Program Files\\", "C:\\ProgramFiles\\",
                                                "C:\\Program Files (x86)\\", "C:\\ProgramFiles (x86)\\",
                                                "C:\\ProgramFiles(x86)\\", "C:\\Programmi\\"}));
  EXPECT_EQ(f.player, utf8(local) + "\\");
  ASSERT_FALSE(f.program.empty());
  // The program folder is the one holding the running test binary.
  EXPECT_TRUE(fs::exists(native_path(f.program + "tramberla_tests.exe"))) << f.program;
  EXPECT_EQ(f.probe_order(), f.shared);
}

TEST(CopiedPlayerFolder, ThePicturesSoundsAndTunesAreCopiedWhenMissingAndThePlayersOwnAreKept) {
  // t.own names paths in the player's copy, the same place the home tree writes under
  // casa/.local/share/Tramberla.
  SharedAndOwn t;
  t.shared.write("Tramberla/Audio/Liv.wav", "a sound");
  ASSERT_EQ(t.start().answer, "ready");
  // The player's Carte is a real folder, not a link to the shared one.
  EXPECT_FALSE(fs::is_symlink(native_path(t.own("Carte"))));
  EXPECT_EQ(read_file(t.own("Carte/Dorso Blu.jpg")), "blue back");
  EXPECT_EQ(read_file(t.own("Audio/Liv.wav")), "a sound");
  EXPECT_FALSE(fs::exists(native_path(t.own("Musiche")))) << "nothing to copy";

  fs::remove_all(native_path(t.own("Carte")));
  fs::remove_all(native_path(t.own("Audio")));
  t.home.write("casa/.local/share/Tramberla/Audio/Liv.wav", "the player's own sound");
  auto s = t.start();
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(s.driver->window().startup_notice, "");
  EXPECT_EQ(read_file(t.own("Carte/01.jpg")), "card 1") << "copied again";
  // Missing folders are copied again, but a file the player already has is not overwritten.
  EXPECT_EQ(read_file(t.own("Audio/Liv.wav")), "the player's own sound");
}

// A game killed while it copied a shared folder leaves the copy it was
// about to rename; the next run that holds the tree removes every such one.
TEST(CopiedPlayerFolder, CopiesThatAKilledStartLeftAreRemovedAtTheNextStart) {
  SharedAndOwn t;
  ASSERT_EQ(t.start().answer, "ready");
  t.home.write("casa/.local/share/Tramberla/Carte.tmp-99999/01.jpg", "half a copy");
  // Only a process-number suffix marks a killed copy; ".tmp-abc" is not one, so it must stay.
  t.home.write("casa/.local/share/Tramberla/Audio.tmp-abc/Liv.wav", "not a process number");
  ASSERT_EQ(t.start().answer, "ready");
  EXPECT_FALSE(fs::exists(native_path(t.own("Carte.tmp-99999"))));
  EXPECT_TRUE(fs::exists(native_path(t.own("Audio.tmp-abc/Liv.wav"))));
  EXPECT_EQ(read_file(t.own("Carte/01.jpg")), "card 1");
}

// A copy cut short is never taken for a whole one: no half folder stays,
// and without the leaderboard the player's tree does not win yet.
TEST(CopiedPlayerFolder, WhenAPictureCannotBeCopiedThePlayerIsToldAndTheSharedTreeServes) {
  SharedAndOwn t;
  const std::string picture = t.shared.root() + "Tramberla/Carte/05.jpg";
  // Locking one shared picture makes its copy fail with a sharing violation partway through Carte.
  const Locked lock(picture);
  ASSERT_TRUE(lock.held());
  auto s = t.start();
  ASSERT_EQ(s.answer, "ready");
  EXPECT_EQ(
      s.driver->window().startup_notice.rfind("Impossibile copiare il file «" + shown_path(picture) + "» in «", 0), 0u)
      << s.driver->window().startup_notice;
  EXPECT_NE(
      s.driver->window().startup_notice.find("il file è in uso da un altro programma. Il gioco usa i dati comuni"),
      std::string::npos);
  EXPECT_EQ(send(*s.driver, "get lblDir"), t.shared.root());
  // Neither the half-made Carte nor a leaderboard copy is left.
  EXPECT_FALSE(fs::exists(native_path(t.own("Carte"))));
  EXPECT_FALSE(fs::exists(native_path(t.own("Dati/Classifica.txt"))));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(native_path(t.own("")))) ++entries;
  EXPECT_EQ(entries, 1u) << "only Dati: no half-copied folder";
}

}  // namespace
}  // namespace tramberla::test
