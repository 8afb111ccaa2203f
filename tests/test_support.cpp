#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
  if (!in || bytes.str().empty()) throw std::runtime_error("cannot read the starting file " + path.string());
  return bytes.str();
}

}  // namespace

std::string starting_leaderboard_bytes() { return starting_file("Classifica.txt"); }
std::string starting_settings_bytes() { return starting_file("Impostazioni.txt"); }

std::string settings_bytes(const std::string& name, const std::string& audio, const std::string& music) {
  return quoted_line(name) + quoted_line(audio) + quoted_line(music);
}

DataTree::DataTree() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tramberla-test-XXXXXX").string();
  root_ = ::mkdtemp(pattern.data());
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
  std::filesystem::permissions(root_ / "Tramberla/Dati", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

void DataTree::write(const std::string& relative, const std::string& bytes) const {
  const auto p = root_ / relative;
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

Started start(const DataTree& tree, uint64_t seed, const std::string& time, PixelSize screen) {
  DriverOptions options;
  options.seed = seed;
  int h = 0, m = 0, s = 0;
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
  EXPECT_NE(answer.rfind("error", 0), 0u) << line << " -> " << answer;
  return answer;
}

std::map<int, std::vector<int>> slots_by_card(Driver& d) {
  std::map<int, std::vector<int>> slots;
  for (int s = 1; s <= 18; ++s) slots[std::stoi(send(d, "get lblCarta " + std::to_string(s)))].push_back(s);
  return slots;
}

void begin_game(Driver& d) {
  send(d, "advance 3000");
  send(d, "click TxtGiocatore");
  send(d, "key 13");
  send(d, "advance 5400");
  ASSERT_EQ(send(d, "get lblPuoiGiocare"), "Sì");
}

void play_perfect_game(Driver& d) {
  for (const auto& [card, slots] : slots_by_card(d)) {
    for (int s : slots) send(d, "click ImgCarta " + std::to_string(s));
    send(d, "advance 2250");
  }
}

std::vector<std::pair<int, std::string>> audio_log(Driver& d) {
  std::vector<std::pair<int, std::string>> log;
  std::istringstream in(d.execute("audio"));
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
