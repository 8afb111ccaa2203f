// Whole games on virtual time, through the headless driver: what one game
// costs the processor, with no window and no waiting.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "headless/driver.h"

namespace {

namespace fs = std::filesystem;

// A data tree in memory-backed storage where there is one, so that the
// leaderboard write after each game measures the game, not the disk.
class BenchTree {
 public:
  BenchTree() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "tramberla-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    for (int card = 1; card <= 40; ++card) {
      char name[32];
      std::snprintf(name, sizeof name, "Tramberla/Carte/%02d.jpg", card);
      write(name, "x");
    }
    write("Tramberla/Carte/Dorso Rosso.jpg", "x");
    write("Tramberla/Carte/Dorso Blu.jpg", "x");
    // The leaderboard as the game ships it, so that each game is ranked against ten empty rows.
    std::ifstream shipped(fs::path(TRAMBERLA_STARTING_DATA) / "Classifica.txt", std::ios::binary);
    std::ostringstream board;
    board << shipped.rdbuf();
    if (!shipped || board.str().empty()) throw std::runtime_error("cannot read the shipped leaderboard");
    write("Tramberla/Dati/Classifica.txt", board.str());
    write("Tramberla/Dati/Impostazioni.txt", "\"Bench\"\r\n\"Audio: S\xEC\"\r\n\"Musiche: S\xEC\"\r\n");
  }
  ~BenchTree() { fs::remove_all(root_); }
  std::string root() const { return root_.string() + "/"; }

 private:
  void write(const std::string& rel, const std::string& bytes) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << bytes;
  }
  fs::path root_;
};

// One game from Enter to the leaderboards, with one failed attempt per article.
void play_one_game(tramberla::Driver& d) {
  d.execute("click TxtGiocatore");
  d.execute("key 13");
  d.execute("advance 5400");
  std::map<int, std::vector<int>> slots;
  for (int s = 1; s <= 18; ++s) slots[d.window().table.slots[tramberla::slot_of_number(s)].card].push_back(s);
  int previous = 0;
  for (const auto& [card, where] : slots) {
    if (previous != 0) {
      d.execute("click ImgCarta " + std::to_string(where[0]));
      d.execute("click ImgCarta " + std::to_string(previous));
      d.execute("advance 1650");
    }
    for (int s : where) d.execute("click ImgCarta " + std::to_string(s));
    d.execute("advance 2250");
    previous = where[0];
  }
  d.execute("audio");
}

void BM_WholeGame(benchmark::State& state) {
  BenchTree tree;
  tramberla::DriverOptions options;
  options.candidates = std::vector<std::string>{tree.root()};
  tramberla::Driver driver(options);
  driver.start();
  driver.execute("advance 3000");
  for (auto _ : state) {
    play_one_game(driver);
    if (driver.exit_status()) state.SkipWithError("the game stopped");
  }
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond);

void BM_StartUp(benchmark::State& state) {
  BenchTree tree;
  tramberla::DriverOptions options;
  options.candidates = std::vector<std::string>{tree.root()};
  for (auto _ : state) {
    tramberla::Driver driver(options);
    benchmark::DoNotOptimize(driver.start());
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
