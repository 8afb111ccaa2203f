#include "platform/player_tree.h"

#include "base/fatal_error.h"

namespace tramberla {

std::string prepare_player_tree(const std::string& own_root, const std::string& shared_root,
                                const PlayerTreeSteps& steps) {
  const std::string own = own_root + "Tramberla/";
  const std::string shared = shared_root + "Tramberla/";
  try {
    steps.make_folders(own + "Dati/");
    for (const char* folder : {"Carte", "Audio", "Musiche"}) steps.share_folder(shared + folder, own + folder);
    // The leaderboard last: its presence is what makes this tree the one the
    // game uses, so it must not appear before everything else is in place.
    for (const char* file : {"Dati/Impostazioni.txt", "Dati/Classifica.txt"}) {
      steps.copy_once(shared + file, own + file);
    }
  } catch (const FatalError& e) {
    return std::string(e.what()) + " Il gioco usa i dati comuni in «" + shown_path(shared) +
           "»: lì la classifica e le impostazioni non si possono salvare.";
  }
  return {};
}

void fail_to_create(const std::string& what, const std::string& path, const std::string& reason) {
  throw FatalError("Impossibile creare " + what + " «" + shown_path(path) + "»: " + reason + ".");
}

}  // namespace tramberla
