// The game's command line: it plays with no arguments, and otherwise only
// answers --help and --version, without opening a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data_folders.h"

namespace tramberla::sdl {

struct CommandLine {
  bool play = false;    // no arguments: start the game
  int exit_status = 0;  // otherwise: print `text` and end with this status
  std::string text;     // for standard output (status 0) or error (status 2)
};

CommandLine read_command_line(const std::vector<std::string>& args, const DataFolders& folders,
                              std::string_view version);

}  // namespace tramberla::sdl
