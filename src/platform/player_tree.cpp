/*
 * Prepares the player's own data tree by running the platform's steps in a fixed order: the data
 * folder, the three shared folders, then the two text files with the leaderboard last. A
 * FatalError thrown by any step ends the run of steps, and is turned into a report for the player
 * that points to the shared tree; steps already done stay in place. remove_unfinished_shares later
 * clears the half-made shares whose names match "<folder>.tmp-<digits>". fail_to_create builds the
 * FatalError that those steps throw.
 */
#include "platform/player_tree.h"

#include <algorithm>
#include <cctype>

#include "base/fatal_error.h"

namespace tramberla {
namespace {

constexpr const char* kSharedFolders[] = {"Carte", "Audio", "Musiche"};

// "<folder>.tmp-" followed by a process number.
bool unfinished_share(const std::string& name) {
  // Each name is copied into a std::string so that the prefix can be built with +.
  for (const std::string folder : kSharedFolders) {
    const std::string prefix = folder + ".tmp-";
    // The size test rejects a bare prefix: "Audio.tmp-4821" matches, while "Audio.tmp-" and
    // "Audio.tmp-x1" do not.
    if (name.size() > prefix.size() && name.starts_with(prefix) &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string prepare_player_tree(const std::string& own_root, const std::string& shared_root,
                                const PlayerTreeSteps& steps) {
  const std::string own = own_root + "Tramberla/";
  const std::string shared = shared_root + "Tramberla/";
  try {
    steps.make_folders(own + "Dati/");
    for (const char* folder : kSharedFolders) steps.share_folder(shared + folder, own + folder);
    // The leaderboard last: its presence is what makes this tree the one the
    // game uses, so it must not appear before everything else is in place.
    for (const char* file : {"Dati/Impostazioni.txt", "Dati/Classifica.txt"}) {
      steps.copy_once(shared + file, own + file);
    }
  } catch (const FatalError& e) {
    // Earlier steps are not undone, so the report may follow a partly prepared tree.
    return std::string(e.what()) + " Il gioco usa i dati comuni in «" + shown_path(shared) +
           "»: lì la classifica e le impostazioni non si possono salvare.";
  }
  return {};
}

void remove_unfinished_shares(const std::string& own_root, const PlayerTreeSteps& steps) {
  // Unlike prepare_player_tree, no trailing slash, because each name is joined with "/" below.
  const std::string own = own_root + "Tramberla";
  for (const std::string& name : steps.names_in(own)) {
    if (unfinished_share(name)) steps.remove_share(own + "/" + name);
  }
}

void fail_to_create(const std::string& what, const std::string& path, const std::string& reason) {
  throw FatalError("Impossibile creare " + what + " «" + shown_path(path) + "»: " + reason + ".");
}

}  // namespace tramberla
