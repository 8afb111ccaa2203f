// Keyboard and mouse as the game's handlers expect them: Windows
// virtual-key codes, shift bits, clicks hit-tested in twips; the name box's
// mouse selection, clipboard and input method.
#pragma once

#include <SDL.h>

#include <optional>

#include "base/clipboard.h"
#include "sdl/text/fonts.h"

namespace tramberla {
struct Window;
}

namespace tramberla::sdl {

// The virtual-key code of a key the game reacts to; nullopt for the others.
std::optional<int> virtual_key(SDL_Keycode key);
// 1 Shift, 2 Ctrl, 4 Alt.
int shift_bits(Uint16 mod);

// The desktop's clipboard, through SDL.
class SdlClipboard : public Clipboard {
 public:
  std::string text() const override;
  void set_text(std::string_view utf8) override;
};

// What input needs besides the window: the fonts that measure the name
// box's text under the mouse, the clipboard, and whether the mouse button
// went down in the box and so selects while it moves.
struct InputContext {
  FontCache* fonts = nullptr;
  Clipboard* clipboard = nullptr;
  bool selecting = false;
};

// Handles one input event; true when it asks to close the window from
// outside (which ends the program at once).
bool handle_input(Window& w, const SDL_Event& event, InputContext& context);
// Without fonts and clipboard: a press in the box puts the caret at the end.
bool handle_input(Window& w, const SDL_Event& event);

}  // namespace tramberla::sdl
