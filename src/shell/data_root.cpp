#include <string>

#include "shell/shell.h"
#include "shell/window.h"

namespace tramberla {

std::string resolve_data_root(const Window& w) {
  std::string root;
  // Every candidate is probed; the last hit wins.
  for (const std::string& candidate : w.platform.data_root_candidates) {
    const std::optional<std::string> stored =
        w.platform.probe->stored_name(candidate + "Tramberla/Dati/Classifica.txt");
    if (stored && *stored == "Classifica.txt") root = candidate;
  }
  return root;
}

}  // namespace tramberla
