#include "base/keys.h"
#include "game/game.h"
#include "speech/speech.h"
#include "window/window.h"

namespace tramberla {

inline constexpr int kVoiceSwitchKey = keys::kF1 + 5;  // F6
inline constexpr int kPriceKey = 'P';

bool voice_key(Window& w, int key_code, int shift) {
  // With Ctrl or Alt the keys belong to the desktop and the box.
  if (shift & (keys::kCtrl | keys::kAlt)) return false;
  if (key_code == kVoiceSwitchKey) {
    toggle_voice(w);
    return true;
  }
  if (key_code == kPriceKey && !box_takes_keys(w)) {
    say_price_again(w);
    return true;
  }
  return false;
}

}  // namespace tramberla
