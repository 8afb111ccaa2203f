// The player's own data tree beside a shared, read-only one, on a POSIX
// system: the leaderboard and the settings are the player's; pictures,
// sounds and tunes stay shared, linked.
#pragma once

#include <string>

#include "base/platform.h"

namespace tramberla {

// Keeps "<player_root>Tramberla/": Dati/ with the player's own copies of the
// two text files (made once from the shared ones, never overwritten
// afterwards) and Carte, Audio, Musiche as symbolic links to the shared
// folders (re-made when they point nowhere; a real folder is left alone).
class LinkedPlayerFolder : public PlayerDataFolder {
 public:
  explicit LinkedPlayerFolder(std::string player_root) : root_(std::move(player_root)) {}
  std::string prepare(const std::string& shared_root) override;
  void remove_leftovers() override;
  const std::string& root() const override { return root_; }

 private:
  std::string root_;
};

}  // namespace tramberla
