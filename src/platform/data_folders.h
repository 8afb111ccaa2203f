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
  // The player's own data folder ($XDG_DATA_HOME/, %LOCALAPPDATA%\); empty
  // when the system names none.
  std::string player;
  // Whether the player's folder is a candidate, which wins over every shared
  // one. Where it is not, its tree serves only in place of a tree the game
  // must not write into: a shared one, or one the player cannot write.
  bool player_probed = true;
  // The folder that holds the program (a build folder, an unpacked copy);
  // empty when unknown. It is the fallback (Platform::fallback_root) when
  // neither a candidate nor the working folder holds the tree.
  std::string program;
  // Whether the program's folder is a candidate too, probed last so that a
  // tree beside the program wins over every other.
  bool program_probed = true;

  // Every folder, each ending in a separator, in the order they are probed.
  std::vector<std::string> probe_order() const;
};

// What the folders are made of on a POSIX system; environment values as
// given (nullopt when unset).
struct DataFolderSources {
  std::optional<std::string> xdg_data_home = {};
  std::optional<std::string> xdg_data_dirs = {};
  std::optional<std::string> home = {};
  // The home folder of the account (the password database), for when HOME
  // is unset, empty or relative.
  std::optional<std::string> account_home = {};
  std::string installed_data_parent = {};  // where the install put the tree's parent
  std::string program_dir = {};
};

DataFolders data_folders_from(const DataFolderSources& sources);

// What the folders are made of on Windows.
struct WindowsFolderSources {
  std::string system_drive = "C:\\";  // the prefix of the seven program folders
  std::optional<std::string> local_app_data = {};
  std::string program_dir = {};
};

// The program folders of Windows in their English, Italian and misspelt
// forms; the program's folder is only the fallback, since an unpacked copy
// may sit in any of them. The player's %LOCALAPPDATA%\ is no candidate:
// every unpacked copy (a second folder, a USB stick) would play with the
// data kept there once it exists, instead of with its own tree.
DataFolders windows_data_folders_from(const WindowsFolderSources& sources);

// This process's folders: its environment, its install prefix, its location.
DataFolders this_machines_data_folders();

}  // namespace tramberla
