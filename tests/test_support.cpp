/*
 * Builds throw-away game data trees under the system's temporary folder and starts headless
 * drivers over them, with helpers that script a driver through its text command lines. A
 * DataTree's constructor makes a folder with a random name and fills it with forty card pictures,
 * two card backs and the shipped leaderboard and settings files. Its destructor gives the owner
 * back full rights on the Dati folder before deleting everything. start and SharedAndOwn::start
 * turn tree roots into DriverOptions and keep the driver with its first answer. send,
 * slots_by_card, begin_game and play_perfect_game then drive play through Driver::execute, and
 * send fails the test on any answer that starts with "error".
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "base/fatal_error.h"
#include "base/text_file.h"

namespace tramberla::test {

namespace {

// A missing or unreadable file throws: an empty string would pass for a
// damaged file and test something else without a word.
std::string starting_file(const char* name) {
  const std::filesystem::path path = std::filesystem::path(TRAMBERLA_STARTING_DATA) / name;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Both failures throw here: a file that could not be opened leaves `in` failed, and a file that
  // opened but holds no bytes is caught by the empty check.
  if (!in || bytes.str().empty()) throw std::runtime_error("cannot read the starting file " + path.string());
  return bytes.str();
}

// A folder of its own under the system's temporary one.
std::filesystem::path fresh_folder() {
  // One generator per process, seeded once, so successive calls draw different names.
  static std::mt19937_64 random{std::random_device{}()};
  for (;;) {
    const auto folder = std::filesystem::temp_directory_path() / ("tramberla-test-" + std::to_string(random()));
    // create_directory returns false when the folder already exists, so a clashing name just draws
    // another number; other file-system failures throw out of the loop.
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

}  // namespace

std::filesystem::path native_path(const std::string& utf8) {
  // Each byte is taken as a char8_t code unit, and nothing here checks that the text is valid
  // UTF-8.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8_path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string read_file(const std::string& utf8) {
  std::ifstream in(native_path(utf8), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only FatalError is caught and turned into text; any other exception still leaves the action and
// reaches the test.
std::string report_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "(no error)";
}

std::string starting_leaderboard_bytes() { return starting_file("Classifica.txt"); }
std::string starting_settings_bytes() { return starting_file("Impostazioni.txt"); }

std::string settings_bytes(const std::string& name, const std::string& audio, const std::string& music) {
  // The three values come out as three quoted lines in the order name, audio, music.
  return quoted_line(name) + quoted_line(audio) + quoted_line(music);
}

DataTree::DataTree() {
  root_ = fresh_folder();
  // Card numbers are zero-padded to two digits: card 7 becomes "Tramberla/Carte/07.jpg" with the
  // content "card 7".
  for (int card = 1; card <= 40; ++card) {
    char name[32];
    std::snprintf(name, sizeof name, "Tramberla/Carte/%02d.jpg", card);
    write(name, "card " + std::to_string(card));
  }
  write("Tramberla/Carte/Dorso Rosso.jpg", "red back");
  write("Tramberla/Carte/Dorso Blu.jpg", "blue back");
  write("Tramberla/Dati/Classifica.txt", starting_leaderboard_bytes());
  write("Tramberla/Dati/Impostazioni.txt", starting_settings_bytes());
}

DataTree::~DataTree() {
  std::error_code ignored;
  // Rights are added back first so that remove_all can also delete inside Dati when a test took
  // them away; both calls report into `ignored`, so the destructor never throws.
  std::filesystem::permissions(root_ / "Tramberla/Dati", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

void DataTree::write(const std::string& relative, const std::string& bytes) const {
  const auto p = root_ / relative;
  // Missing parent folders are made first, and the file is replaced whole in binary mode.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string DataTree::read(const std::string& relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void DataTree::remove(const std::string& relative) const { std::filesystem::remove(root_ / relative); }

void DataTree::copy_to(const std::string& root) const {
  std::filesystem::create_directories(native_path(root));
  // `root` is a prefix joined to "Tramberla" with no separator, so it has to end in '/', as root()
  // does.
  std::filesystem::copy(root_ / "Tramberla", native_path(root + "Tramberla"), std::filesystem::copy_options::recursive);
}

Started SharedAndOwn::start(std::vector<std::string> extra) const {
  DriverOptions options;
  // Candidates go in this order: the shared tree, then the player's folder, then any extras.
  options.candidates = std::vector<std::string>{shared.root(), player()};
  options.candidates->insert(options.candidates->end(), extra.begin(), extra.end());
  options.shared_candidates = 1;
  options.player_folder = player();
  Started s;
  s.driver = std::make_unique<Driver>(options);
  // The first answer is stored rather than checked, so tests can look at an "error: ..." start.
  s.answer = s.driver->start();
  return s;
}

Started start(const DataTree& tree, uint64_t seed, const std::string& time, PixelSize screen) {
  DriverOptions options;
  options.seed = seed;
  int h = 0, m = 0, s = 0;
  // Fields that sscanf cannot read stay 0: "9:30" gives 9, 30, 0.
  std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s);
  options.time = {h, m, s};
  options.screen = screen;
  options.candidates = std::vector<std::string>{tree.root()};
  Started started;
  started.driver = std::make_unique<Driver>(options);
  started.answer = started.driver->start();
  return started;
}

std::string send(Driver& d, const std::string& line) {
  const std::string answer = d.execute(line);
  // rfind with position 0 returns 0 only for an answer that begins with "error". EXPECT_NE does
  // not stop the test, so the answer is still returned.
  EXPECT_NE(answer.rfind("error", 0), 0u) << line << " -> " << answer;
  return answer;
}

std::map<int, std::vector<int>> slots_by_card(Driver& d) {
  std::map<int, std::vector<int>> slots;
  // Slots are grouped by the card each one shows: if slots 3 and 11 both show 7, then slots[7] is
  // {3, 11}. stoi throws when an answer is not a number.
  for (int s = 1; s <= 18; ++s) slots[std::stoi(send(d, "get lblCarta " + std::to_string(s)))].push_back(s);
  return slots;
}

void begin_game(Driver& d) {
  send(d, "advance 3000");
  send(d, "click TxtGiocatore");
  send(d, "key 13");
  send(d, "advance 5400");
  // ASSERT_EQ leaves only this helper. A caller keeps going after a failure here unless it checks
  // for it.
  ASSERT_EQ(send(d, "get lblPuoiGiocare"), "Sì");
}

void play_perfect_game(Driver& d) {
  // The map goes in card order. All the slots of one card are clicked, then the clock is advanced
  // before the next card.
  for (const auto& [card, slots] : slots_by_card(d)) {
    for (int s : slots) send(d, "click ImgCarta " + std::to_string(s));
    send(d, "advance 2250");
  }
}

std::vector<std::pair<int, std::string>> audio_log(Driver& d) {
  std::vector<std::pair<int, std::string>> log;
  std::istringstream in(d.execute("audio"));
  // Reading stops at the "end" line or at the end of the text. Only the channel and the first word
  // of each line are kept.
  for (std::string line; std::getline(in, line) && line != "end";) {
    std::istringstream words(line);
    int channel;
    std::string command;
    words >> channel >> command;
    log.emplace_back(channel, command);
  }
  return log;
}

}  // namespace tramberla::test
