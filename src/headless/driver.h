// The headless driver: the real start-up and game logic on virtual time,
// driven one command line at a time. Scenario tests, replays and bug reports
// all speak this language.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clipboard.h"
#include "platform/headless.h"
#include "window/window.h"

namespace tramberla {

struct DriverOptions {
  uint64_t seed = 1;
  TimeOfDay time{12, 0, 0};
  PixelSize screen{1024, 768};
  std::optional<std::vector<std::string>> candidates;  // nullopt: this machine's own
  // With `candidates`: how many of them are shared, system-wide copies, and
  // the player's own folder that then gets prepared ("" for none).
  size_t shared_candidates = 0;
  std::string player_folder;
  // With `candidates`: the folder tried when neither they nor the working
  // folder hold the tree ("" for none); without, the program's own.
  std::string fallback_root;
  // The command line's choice of voice; nullopt: the remembered one.
  std::optional<bool> voice;
};

// Parses the command line of the executable; an error message on failure.
std::optional<std::string> parse_driver_options(const std::vector<std::string>& args, DriverOptions& out);

class Driver {
 public:
  explicit Driver(const DriverOptions& options);

  // Runs start-up: "ready", or "error: <report>".
  std::string start();
  // One command, one answer ("audio" answers several lines ending in "end").
  std::string execute(const std::string& line);

  // Set once the program has ended: 0 after a normal close, 1 after an error.
  std::optional<int> exit_status() const { return exit_status_; }

  Window& window() { return *window_; }
  RecordingPlayer& player() { return player_; }
  RecordingSpeech& speech() { return speech_; }
  // The disk the game writes to, which a test may make fail.
  FaultyFiles& files() { return files_; }

 private:
  std::string run(const std::string& line);
  std::string get(const std::vector<std::string>& words);
  std::string advance(long long ms);
  std::string after_event(std::string answer);
  void end(int status);

  VirtualClock clock_;
  RecordingPlayer player_;
  RecordingSpeech speech_;
  MemoryClipboard clipboard_;
  FileCheckingPictures pictures_;
  FaultyFiles files_;
  FixedScreen screen_;
  std::unique_ptr<PlayerDataFolder> player_data_;
  std::unique_ptr<Window> window_;
  std::optional<int> exit_status_;
};

}  // namespace tramberla
