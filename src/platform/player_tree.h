// The player's own data tree is prepared in the same steps on every system;
// only how a folder is made, how a shared folder is put in place (a link, a
// copy) and how a file is copied differ.
#pragma once

#include <string>
#include <vector>

namespace tramberla {

struct PlayerTreeSteps {
  void (*make_folders)(const std::string& folder);
  // Puts the shared folder in place under the player's own name. It is made
  // aside, as "<own>.tmp-<process number>", and renamed over: what a game
  // killed in between leaves has that name.
  void (*share_folder)(const std::string& shared, const std::string& own);
  void (*copy_once)(const std::string& from, const std::string& to);
  // The names a folder holds; none when it cannot be read.
  std::vector<std::string> (*names_in)(const std::string& folder);
  // Removes `path` if it is what share_folder makes (a link, a copied
  // folder), and never what a link leads to. Best effort.
  void (*remove_share)(const std::string& path);
};

// Prepares "<own_root>Tramberla/" from "<shared_root>Tramberla/". Never
// throws: what could not be done comes back as a report for the player,
// empty when the tree is in place.
std::string prepare_player_tree(const std::string& own_root, const std::string& shared_root,
                                const PlayerTreeSteps& steps);

// Removes what share_folder left half made in "<own_root>Tramberla/" when a
// game was killed while preparing it, whichever process it was. Only for a
// run that holds the tree's data folder: a copy of the game that starts
// meanwhile finds it held and ends before it plays.
void remove_unfinished_shares(const std::string& own_root, const PlayerTreeSteps& steps);

// "Impossibile creare <what> «path»: <reason>."
[[noreturn]] void fail_to_create(const std::string& what, const std::string& path, const std::string& reason);

}  // namespace tramberla
