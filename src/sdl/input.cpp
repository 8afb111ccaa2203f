#include "sdl/input.h"

#include "sdl/geometry.h"
#include "shell/shell.h"
#include "shell/window.h"

namespace tramberla::sdl {

std::optional<int> virtual_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_DELETE:
      return 46;
    case SDLK_LEFT:
      return 37;
    case SDLK_RIGHT:
      return 39;
    case SDLK_UP:
      return 38;
    case SDLK_DOWN:
      return 40;
    case SDLK_HOME:
      return 36;
    case SDLK_END:
      return 35;
    case SDLK_TAB:
      return 9;
    case SDLK_SPACE:
      return 32;
    default:
      break;
  }
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  return std::nullopt;
}

int shift_bits(Uint16 mod) {
  int bits = 0;
  if (mod & KMOD_SHIFT) bits |= 1;
  if (mod & KMOD_CTRL) bits |= 2;
  if (mod & KMOD_ALT) bits |= 4;
  return bits;
}

bool handle_input(Window& w, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_MOUSEBUTTONUP:
      // A click, as the player's system reports it: on the button's release,
      // to whatever lies under the pointer then.
      if (event.button.button == SDL_BUTTON_LEFT) {
        deliver_click(w, w.elements.hit_test(px_to_twips(event.button.x), px_to_twips(event.button.y)));
      }
      return false;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const int shift = shift_bits(event.key.keysym.mod);
      // Alt+F4 is the usual way to close a window; without a window manager
      // nobody else turns it into a closing request.
      if (key == SDLK_F4 && (shift & 4)) return true;
      if (const auto code = virtual_key(key)) deliver_key(w, *code, shift);
      return false;
    }
    case SDL_TEXTINPUT:
      deliver_text(w, event.text.text);
      return false;
    default:
      return false;
  }
}

}  // namespace tramberla::sdl
