// The player's own data tree beside a shared, read-only one, on Windows: the
// leaderboard and the settings are the player's; pictures, sounds and tunes
// are copies of the shared ones, since making links takes a privilege that
// few players have there.
#pragma once

#include <string>

#include "base/platform.h"

namespace tramberla {

// Keeps "<player_root>Tramberla\": Dati\ with the player's own copies of the
// two text files (made once from the shared ones, never overwritten
// afterwards) and Carte, Audio, Musiche copied from the shared tree when
// missing (a folder already there, an earlier copy or the player's own, is
// left alone). The leaderboard comes last: its presence makes the tree win.
class CopiedPlayerFolder : public PlayerDataFolder {
 public:
  explicit CopiedPlayerFolder(std::string player_root) : root_(std::move(player_root)) {}
  std::string prepare(const std::string& shared_root) override;
  void remove_leftovers() override;
  const std::string& root() const override { return root_; }

 private:
  std::string root_;
};

}  // namespace tramberla
