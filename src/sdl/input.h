// Keyboard and mouse as the game's handlers expect them: Windows
// virtual-key codes, shift bits, clicks hit-tested in twips.
#pragma once

#include <SDL.h>

#include <optional>

namespace tramberla {
struct Window;
}

namespace tramberla::sdl {

// The virtual-key code of a key the game reacts to; nullopt for the others.
std::optional<int> virtual_key(SDL_Keycode key);
// 1 Shift, 2 Ctrl, 4 Alt.
int shift_bits(Uint16 mod);

// Handles one input event; true when it asks to close the window from
// outside (which ends the program at once).
bool handle_input(Window& w, const SDL_Event& event);

}  // namespace tramberla::sdl
