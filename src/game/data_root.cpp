#include <optional>
#include <string>

#include "game/game.h"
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
  if (!p.player_data) return root;

  // The player's own tree is prepared from a shared tree that would be used
  // or that its copy was made from (whose links may need mending), or from a
  // tree the player cannot write into (an unpacked copy in a protected
  // folder); it is used once it holds the leaderboard.
  const std::string& own = p.player_data->root();
  const std::optional<size_t> shared_hit = last_hit(w, p.shared_candidates);
  std::optional<std::string> source;
  if (shared_hit && (root == candidates[*shared_hit] || root == own)) {
    source = candidates[*shared_hit];
  } else if (root != own && !p.files->folder_writable(root + "Tramberla/Dati/")) {
    source = root;
  }
  if (!source) return root;
  w.startup_notice = p.player_data->prepare(*source);
  return holds_tree(w, own) ? own : root;
}

}  // namespace tramberla
