#include "platform/data_folders.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#ifndef TRAMBERLA_INSTALL_DATA_PARENT
#define TRAMBERLA_INSTALL_DATA_PARENT ""
#endif

namespace tramberla {
namespace {

bool absolute(const std::string& folder) { return !folder.empty() && folder.front() == '/'; }

std::string with_slash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

void add_once(std::vector<std::string>& list, const std::string& folder) {
  if (std::find(list.begin(), list.end(), folder) == list.end()) list.push_back(folder);
}

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string program_dir() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  const std::string exe(buf, static_cast<size_t>(n));
  const size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace

std::vector<std::string> DataFolders::probe_order() const {
  std::vector<std::string> order = shared;
  if (!player.empty()) add_once(order, player);
  if (!program.empty()) add_once(order, program);
  return order;
}

DataFolders data_folders_from(const DataFolderSources& s) {
  DataFolders f;
  f.shared = {"/usr/share/games/", "/usr/local/share/games/", "/opt/"};
  if (absolute(s.installed_data_parent)) add_once(f.shared, with_slash(s.installed_data_parent));
  // The XDG list runs from the most important folder to the least; the last
  // hit wins here, so it is probed backwards. Relative entries are invalid.
  std::string dirs = s.xdg_data_dirs.value_or("");
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  std::vector<std::string> xdg;
  for (size_t start = 0; start <= dirs.size();) {
    const size_t colon = std::min(dirs.find(':', start), dirs.size());
    const std::string entry = dirs.substr(start, colon - start);
    if (absolute(entry)) xdg.push_back(with_slash(entry) + "games/");
    start = colon + 1;
  }
  for (auto it = xdg.rbegin(); it != xdg.rend(); ++it) add_once(f.shared, *it);

  if (s.xdg_data_home && absolute(*s.xdg_data_home)) {
    f.player = with_slash(*s.xdg_data_home);
  } else if (s.home && absolute(*s.home)) {
    f.player = with_slash(*s.home) + ".local/share/";
  }
  if (absolute(s.program_dir)) f.program = with_slash(s.program_dir);
  return f;
}

DataFolders this_machines_data_folders() {
  return data_folders_from({.xdg_data_home = env("XDG_DATA_HOME"),
                            .xdg_data_dirs = env("XDG_DATA_DIRS"),
                            .home = env("HOME"),
                            .installed_data_parent = TRAMBERLA_INSTALL_DATA_PARENT,
                            .program_dir = program_dir()});
}

}  // namespace tramberla
