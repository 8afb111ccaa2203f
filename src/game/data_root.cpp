#include <optional>
#include <string>

#include "audio/settings.h"
#include "base/fatal_error.h"
#include "game/game.h"
#include "results/results.h"
#include "window/window.h"

namespace tramberla {
namespace {

constexpr const char* kLeaderboard = "Tramberla/Dati/Classifica.txt";

// The leaderboard under exactly its own name marks a data tree.
bool holds_tree(const Window& w, const std::string& root) {
  const std::optional<std::string> stored = w.platform.files->stored_name(root + kLeaderboard);
  return stored && *stored == "Classifica.txt";
}

// Every candidate up to `end` is probed; the last hit wins.
std::optional<size_t> last_hit(const Window& w, size_t end) {
  std::optional<size_t> hit;
  const std::vector<std::string>& candidates = w.platform.data_root_candidates;
  for (size_t i = 0; i < end && i < candidates.size(); ++i) {
    if (holds_tree(w, candidates[i])) hit = i;
  }
  return hit;
}

// What the player must hear at once when the tree under `root` could not
// keep a finished game's result or the settings: a save that is already
// impossible now would otherwise end a whole game in an error. Empty when
// both files can be saved.
std::string save_notice(const Window& w, const std::string& root) {
  const Files& files = *w.platform.files;
  for (const char* file : {kLeaderboardFile, kSettingsFile}) {
    const std::string path = root + file;
    const std::string reason = files.save_obstacle(path);
    if (reason.empty()) continue;
    std::string folder = files.final_path(path);
    const size_t separator = folder.find_last_of("/\\");
    folder = separator == std::string::npos ? "." : folder.substr(0, separator == 0 ? 1 : separator);
    return "Impossibile salvare la classifica e le impostazioni nella cartella «" + shown_path(folder) +
           "»: " + reason + ". Si può giocare, ma i risultati non verranno salvati.";
  }
  return {};
}

}  // namespace

std::string resolve_data_root(Window& w) {
  const Platform& p = w.platform;
  const std::vector<std::string>& candidates = p.data_root_candidates;
  // Without a hit, the working folder ("") when it holds a tree, else the
  // program's own folder. With a tree nowhere the working folder stays, and
  // reading its leaderboard reports the file that is missing.
  std::string root;
  if (const std::optional<size_t> hit = last_hit(w, candidates.size())) {
    root = candidates[*hit];
  } else if (holds_tree(w, "")) {
    root = "";
  } else if (!p.fallback_root.empty() && holds_tree(w, p.fallback_root)) {
    root = p.fallback_root;
  } else {
    return {};
  }
  if (!p.player_data) {
    w.startup_notice = save_notice(w, root);
    return root;
  }

  // The player's own tree is prepared from a shared tree that would be used
  // or that its copy was made from (whose links may need mending), or from a
  // tree whose results the player could not save (an unpacked copy in a
  // protected folder, a Dati linked to a read-only disk); it is used once
  // it holds the leaderboard.
  const std::string& own = p.player_data->root();
  const std::optional<size_t> shared_hit = last_hit(w, p.shared_candidates);
  std::optional<std::string> source;
  if (shared_hit && (root == candidates[*shared_hit] || root == own)) {
    source = candidates[*shared_hit];
  } else if (root != own && !save_notice(w, root).empty()) {
    source = root;
  }
  if (source) {
    w.startup_notice = p.player_data->prepare(*source);
    if (holds_tree(w, own)) root = own;
  }
  if (w.startup_notice.empty()) w.startup_notice = save_notice(w, root);
  return root;
}

}  // namespace tramberla
