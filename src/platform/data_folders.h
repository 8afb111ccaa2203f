// Where the data tree may lie on this machine, and in which order the game
// looks: system-wide copies first, then the player's own folder, then the
// folder of the program itself, so that the copy nearest the player wins.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tramberla {

struct DataFolders {
  // System-wide copies, shared by every player of the machine, least
  // important first. The game never writes into them.
  std::vector<std::string> shared;
  // The player's own data folder ($XDG_DATA_HOME/); empty without a home.
  std::string player;
  // The folder that holds the program (a build folder, an unpacked copy);
  // empty when unknown.
  std::string program;

  // Every folder, each ending in '/', in the order they are probed.
  std::vector<std::string> probe_order() const;
};

// What the folders are made of; environment values as given (nullopt when
// unset).
struct DataFolderSources {
  std::optional<std::string> xdg_data_home = {};
  std::optional<std::string> xdg_data_dirs = {};
  std::optional<std::string> home = {};
  std::string installed_data_parent = {};  // where the install put the tree's parent
  std::string program_dir = {};
};

DataFolders data_folders_from(const DataFolderSources& sources);

// This process's folders: its environment, its install prefix, its location.
DataFolders this_machines_data_folders();

}  // namespace tramberla
