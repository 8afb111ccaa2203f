// The game's command line: it plays with no arguments or with the voice's
// switch, and otherwise only answers --help and --version, without opening
// a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_folders.h"

namespace tramberla::sdl {

struct CommandLine {
  bool play = false;    // no arguments (or only the voice's): start the game
  int exit_status = 0;  // otherwise: print `text` and end with this status
  std::string text;     // for standard output (status 0) or error (status 2)
  // --voce or --senza-voce: the game speaks, or not, from this run on (the
  // choice is remembered as the F6 key's is); none: as last time.
  std::optional<bool> voice = {};
};

CommandLine read_command_line(const std::vector<std::string>& args, const DataFolders& folders,
                              std::string_view version);

}  // namespace tramberla::sdl
