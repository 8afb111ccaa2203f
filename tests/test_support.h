// Small data trees and a driver over them, for tests that play the game.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "headless/driver.h"

namespace tramberla::test {

// The leaderboard (ten empty rows) and the settings as the game ships them:
// the files under data/Tramberla/Dati, read afresh on every call.
std::string starting_leaderboard_bytes();
std::string starting_settings_bytes();
// Settings bytes for a name and the two switch captions (UTF-8 in, CP1252 out).
std::string settings_bytes(const std::string& name, const std::string& audio, const std::string& music);

// A path from the program's UTF-8, which std::filesystem would read in the
// ANSI code page on Windows; and back.
std::filesystem::path native_path(const std::string& utf8);
std::string utf8_path(const std::filesystem::path& path);
// A file's bytes, "" when it cannot be read.
std::string read_file(const std::string& utf8);
// What the action stopped the program with (a FatalError's report), or
// "(no error)".
std::string report_of(const std::function<void()>& action);

// A throw-away data tree: "Tramberla/..." under a fresh temporary folder,
// with readable stand-ins for every picture.
class DataTree {
 public:
  DataTree();
  ~DataTree();
  DataTree(const DataTree&) = delete;
  DataTree& operator=(const DataTree&) = delete;

  // The folder prefix that holds "Tramberla/", ending in '/'.
  std::string root() const { return utf8_path(root_) + "/"; }
  std::filesystem::path path(const std::string& relative) const { return root_ / relative; }
  void write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;
  void remove(const std::string& relative) const;
  // Copies "Tramberla/" under another folder prefix (UTF-8), made as needed.
  void copy_to(const std::string& root) const;

 private:
  std::filesystem::path root_;
};

// The working folder changed for the lifetime of the object.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

struct Started {
  std::unique_ptr<Driver> driver;
  std::string answer;  // "ready" or "error: ..."
};

// A shared tree, a player's data home and a driver over both.
struct SharedAndOwn {
  DataTree shared;
  DataTree home;  // only its folder is used: the player's data home
  std::string player() const { return home.root() + "casa/.local/share/"; }
  std::string own(const std::string& relative) const { return player() + "Tramberla/" + relative; }
  // `extra` candidates follow the shared tree and the player's folder.
  Started start(std::vector<std::string> extra = {}) const;
};

// A driver whose only data-root candidate is the tree.
Started start(const DataTree& tree, uint64_t seed = 1, const std::string& time = "12:00:00",
              PixelSize screen = {1024, 768});

// Sends lines; fails the test on any answer that starts with "error".
std::string send(Driver& d, const std::string& line);

// The slots holding each article of the dealt table.
std::map<int, std::vector<int>> slots_by_card(Driver& d);

// From the start screen: splash over, Enter in the box, the deal done.
void begin_game(Driver& d);
// Plays the dealt table without a single mistake; returns when the game ended.
void play_perfect_game(Driver& d);

// Channel numbers among the audio log lines "C CMD" (without "end").
std::vector<std::pair<int, std::string>> audio_log(Driver& d);

}  // namespace tramberla::test
