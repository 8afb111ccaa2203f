/*
 * Picks the data root by probing each candidate folder for Tramberla/Dati/Classifica.txt. When the
 * chosen folder is one of the shared candidates and the platform has player data, that folder is
 * prepared first and the probe is run again.
 */
#include <optional>
#include <string>

#include "shell/shell.h"
#include "shell/window.h"

namespace tramberla {
namespace {

// Every candidate is probed; the last hit wins.
std::optional<size_t> last_hit(const Window& w) {
  std::optional<size_t> hit;
  const std::vector<std::string>& candidates = w.platform.data_root_candidates;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const std::optional<std::string> stored =
        w.platform.probe->stored_name(candidates[i] + "Tramberla/Dati/Classifica.txt");
    // Only a stored name exactly equal to Classifica.txt counts as a hit.
    if (stored && *stored == "Classifica.txt") hit = i;
  }
  return hit;
}

}  // namespace

std::string resolve_data_root(Window& w) {
  std::optional<size_t> hit = last_hit(w);
  if (hit && *hit < w.platform.shared_candidates && w.platform.player_data) {
    w.startup_notice = w.platform.player_data->prepare(w.platform.data_root_candidates[*hit]);
    hit = last_hit(w);
  }
  // An empty string means that no candidate holds the file.
  return hit ? w.platform.data_root_candidates[*hit] : std::string();
}

}  // namespace tramberla
