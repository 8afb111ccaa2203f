// The game's files as SDL and its libraries read them.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/native.h"

namespace tramberla::sdl {

// `path` opened for reading under the name the system's file calls take (on
// Windows the long form, so that a tree deeper than 260 characters loads);
// nullptr when it cannot be opened. Every picture, sound, tune and font goes
// through here.
inline SDL_RWops* open_game_file(const std::string& path) {
  return SDL_RWFromFile(system_file_name(path).c_str(), "rb");
}

}  // namespace tramberla::sdl
