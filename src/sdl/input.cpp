#include "sdl/input.h"

#include "base/keys.h"
#include "game/game.h"
#include "sdl/drawing/geometry.h"
#include "sdl/drawing/name_box.h"
#include "window/window.h"

namespace tramberla::sdl {

std::optional<int> virtual_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keys::kEnter;
    case SDLK_ESCAPE:
      return keys::kEscape;
    case SDLK_BACKSPACE:
      return keys::kBackspace;
    case SDLK_DELETE:
      return keys::kDelete;
    case SDLK_LEFT:
      return keys::kLeft;
    case SDLK_RIGHT:
      return keys::kRight;
    case SDLK_UP:
      return keys::kUp;
    case SDLK_DOWN:
      return keys::kDown;
    case SDLK_HOME:
      return keys::kHome;
    case SDLK_END:
      return keys::kEnd;
    case SDLK_TAB:
      return keys::kTab;
    case SDLK_INSERT:
      return keys::kInsert;
    case SDLK_SPACE:
      return keys::kSpace;
    default:
      break;
  }
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return keys::kF1 + (key - SDLK_F1);
  return std::nullopt;
}

int shift_bits(Uint16 mod) {
  int bits = 0;
  if (mod & KMOD_SHIFT) bits |= keys::kShift;
  if (mod & KMOD_CTRL) bits |= keys::kCtrl;
  if (mod & KMOD_ALT) bits |= keys::kAlt;
  return bits;
}

std::string SdlClipboard::text() const {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlClipboard::set_text(std::string_view utf8) { SDL_SetClipboardText(std::string(utf8).c_str()); }

namespace {

bool over_box(const Window& w, int x, int y) {
  return w.elements.hit_test(px_to_twips(x), px_to_twips(y)) == std::optional<int>(w.ids.TxtGiocatore);
}

size_t box_offset(const Window& w, const InputContext& context, int x) {
  if (!context.fonts) return w.elements.at(w.ids.TxtGiocatore).caption.size();
  return box_offset_at(w, *context.fonts, x);
}

}  // namespace

bool handle_input(Window& w, const SDL_Event& event, InputContext& context) {
  switch (event.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          deliver_focus(w, false);
          return false;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          deliver_focus(w, true);
          return false;
        default:
          return event.window.event == SDL_WINDOWEVENT_CLOSE;
      }
    case SDL_MOUSEBUTTONDOWN:
      // Only the name box answers the press itself: the caret goes where
      // the text was pressed, and the selection follows the mouse from there.
      if (event.button.button == SDL_BUTTON_LEFT && over_box(w, event.button.x, event.button.y)) {
        const bool extend = SDL_GetModState() & KMOD_SHIFT;
        deliver_box_press(w, box_offset(w, context, event.button.x), event.button.clicks, extend);
        context.selecting = box_takes_keys(w);
      }
      return false;
    case SDL_MOUSEMOTION:
      if (context.selecting && (event.motion.state & SDL_BUTTON_LMASK)) {
        deliver_box_drag(w, box_offset(w, context, event.motion.x));
      }
      return false;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      if (context.selecting) {
        // A press that selected in the box is no click on whatever the
        // mouse was let go over.
        context.selecting = false;
        if (over_box(w, event.button.x, event.button.y)) deliver_click(w, w.ids.TxtGiocatore);
        return false;
      }
      // A click, as the player's system reports it: on the button's release,
      // to whatever lies under the pointer then.
      deliver_click(w, w.elements.hit_test(px_to_twips(event.button.x), px_to_twips(event.button.y)));
      return false;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const int shift = shift_bits(event.key.keysym.mod);
      // Alt+F4 is the usual way to close a window; without a window manager
      // nobody else turns it into a closing request.
      if (key == SDLK_F4 && (shift & keys::kAlt)) return true;
      if (const auto code = virtual_key(key)) deliver_key(w, *code, shift, context.clipboard);
      return false;
    }
    case SDL_TEXTINPUT:
      deliver_text(w, event.text.text);
      return false;
    case SDL_TEXTEDITING:
      deliver_composition(w, event.edit.text);
      return false;
    default:
      return false;
  }
}

bool handle_input(Window& w, const SDL_Event& event) {
  InputContext context;
  return handle_input(w, event, context);
}

}  // namespace tramberla::sdl
