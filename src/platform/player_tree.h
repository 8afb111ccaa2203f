// The player's own data tree is prepared in the same steps on every system;
// only how a folder is made, how a shared folder is put in place (a link, a
// copy) and how a file is copied differ.
#pragma once

#include <string>

namespace tramberla {

struct PlayerTreeSteps {
  void (*make_folders)(const std::string& folder);
  void (*share_folder)(const std::string& shared, const std::string& own);
  void (*copy_once)(const std::string& from, const std::string& to);
};

// Prepares "<own_root>Tramberla/" from "<shared_root>Tramberla/". Never
// throws: what could not be done comes back as a report for the player,
// empty when the tree is in place.
std::string prepare_player_tree(const std::string& own_root, const std::string& shared_root,
                                const PlayerTreeSteps& steps);

// "Impossibile creare <what> «path»: <reason>."
[[noreturn]] void fail_to_create(const std::string& what, const std::string& path, const std::string& reason);

}  // namespace tramberla
