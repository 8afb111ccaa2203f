// Arbitrary bytes as the leaderboard and the settings file: start-up must
// either read them or stop with a report, never crash or hang; whatever it
// read must be saved in a form that reads back to itself.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/settings.h"
#include "base/fatal_error.h"
#include "base/text_file.h"
#include "platform/headless.h"
#include "results/results.h"
#include "window/window.h"

namespace {

namespace fs = std::filesystem;
using namespace tramberla;

// Each call makes a new directory, preferring memory-backed storage, and returns it with a
// trailing slash. Only the first input calls it, through the static below.
std::string make_tree() {
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "tramberla-fuzz-XXXXXX").string();
  const std::string root = std::string(::mkdtemp(pattern.data())) + "/";
  fs::create_directories(root + "Tramberla/Dati");
  return root;
}

void write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The tree and the platform objects live for the whole process and serve every input. Both files
  // are overwritten before anything reads them.
  static const std::string root = make_tree();
  static VirtualClock clock(1, {12, 0, 0});
  static RecordingPlayer player;
  static FileCheckingPictures pictures;
  static NativeFiles files;
  static FixedScreen screen({1024, 768});
  const Platform platform{.clock = &clock,
                          .player = &player,
                          .pictures = &pictures,
                          .files = &files,
                          .screen = &screen,
                          .data_root_candidates = {root}};

  const std::string board = root + "Tramberla/Dati/Classifica.txt";
  const std::string settings = root + "Tramberla/Dati/Impostazioni.txt";
  // The same bytes go into both files, so one input exercises both readers.
  write(board, data, size);
  write(settings, data, size);

  Window w(platform);
  w.state.lblDir = root;
  try {
    CaricaClassifica(w);
    // Each row's cost text is parsed on its own. A FatalError there is swallowed, so one bad row
    // still lets the rest and the round trip run.
    for (int row = 1; row <= 10; ++row) {
      try {
        leaderboard_number(w, w.tables.text(LeaderboardTables::Costo, row));
      } catch (const FatalError&) {
      }
    }
    // Round trip: save, read the saved file back, and save again. Both saves must match byte for
    // byte, or abort() reports the input to the fuzzer.
    SalvaClassifica(w);
    const std::string saved = read(board);
    CaricaClassifica(w);
    SalvaClassifica(w);
    if (read(board) != saved) abort();
  } catch (const FatalError&) {
  }
  // Kept in its own try, so a leaderboard that stopped start-up still lets the settings reader be
  // checked.
  try {
    CaricaImpostazioni(w);
    SalvaImpostazioni(w);
    const std::string saved = read(settings);
    CaricaImpostazioni(w);
    SalvaImpostazioni(w);
    if (read(settings) != saved) abort();
  } catch (const FatalError&) {
  }
  return 0;
}
