#include "platform/data_folders.h"

#include <algorithm>
#include <cctype>

namespace tramberla {
namespace {

bool absolute(const std::string& folder) { return !folder.empty() && folder.front() == '/'; }

// "C:\...", "C:/..." or a network share "\\server\...".
bool windows_absolute(const std::string& folder) {
  const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
                     (folder[2] == '\\' || folder[2] == '/');
  return drive || folder.starts_with("\\\\");
}

std::string with_slash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string with_backslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

void add_once(std::vector<std::string>& list, const std::string& folder) {
  if (std::find(list.begin(), list.end(), folder) == list.end()) list.push_back(folder);
}

}  // namespace

std::vector<std::string> DataFolders::probe_order() const {
  std::vector<std::string> order = shared;
  if (player_probed && !player.empty()) add_once(order, player);
  if (program_probed && !program.empty()) add_once(order, program);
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

  // A HOME that names no folder is no reason to play without the player's
  // own tree: the system knows the account's home as well.
  const std::optional<std::string>& home = s.home && absolute(*s.home) ? s.home : s.account_home;
  if (s.xdg_data_home && absolute(*s.xdg_data_home)) {
    f.player = with_slash(*s.xdg_data_home);
  } else if (home && absolute(*home)) {
    f.player = with_slash(*home) + ".local/share/";
  }
  if (absolute(s.program_dir)) f.program = with_slash(s.program_dir);
  return f;
}

DataFolders windows_data_folders_from(const WindowsFolderSources& s) {
  DataFolders f;
  // Players unpack the game into whichever of these their Windows or their
  // hands gave them; the last hit wins, so the Italian folder comes last.
  for (const char* folder : {"Programmi(x86)", "Program Files", "ProgramFiles", "Program Files (x86)",
                             "ProgramFiles (x86)", "ProgramFiles(x86)", "Programmi"}) {
    f.shared.push_back(with_backslash(s.system_drive) + folder + '\\');
  }
  if (s.local_app_data && windows_absolute(*s.local_app_data)) f.player = with_backslash(*s.local_app_data);
  if (windows_absolute(s.program_dir)) f.program = with_backslash(s.program_dir);
  f.player_probed = false;
  f.program_probed = false;
  return f;
}

}  // namespace tramberla
