#include <optional>
#include <string>

#include "game/game.h"
#include "window/window.h"

namespace tramberla {
namespace {

// Every candidate up to `end` is probed; the last hit wins.
std::optional<size_t> last_hit(const Window& w, size_t end) {
  std::optional<size_t> hit;
  const std::vector<std::string>& candidates = w.platform.data_root_candidates;
  for (size_t i = 0; i < end && i < candidates.size(); ++i) {
    const std::optional<std::string> stored =
        w.platform.files->stored_name(candidates[i] + "Tramberla/Dati/Classifica.txt");
    if (stored && *stored == "Classifica.txt") hit = i;
  }
  return hit;
}

}  // namespace

std::string resolve_data_root(Window& w) {
  const Platform& p = w.platform;
  std::optional<size_t> hit = last_hit(w, p.data_root_candidates.size());
  // A shared tree that would be used, or the player's own copy of one (whose
  // links may need mending), has the player's tree prepared first.
  const std::optional<size_t> shared_hit = last_hit(w, p.shared_candidates);
  if (p.player_data && shared_hit && (hit == shared_hit || p.data_root_candidates[*hit] == p.player_data->root())) {
    w.startup_notice = p.player_data->prepare(p.data_root_candidates[*shared_hit]);
    hit = last_hit(w, p.data_root_candidates.size());
  }
  return hit ? p.data_root_candidates[*hit] : std::string();
}

}  // namespace tramberla
