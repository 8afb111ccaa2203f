/*
 * Builds a card's face picture path under the data root, numbered with two digits.
 */
#include <string>

#include "base/number_text.h"
#include "engine/engine.h"
#include "window/window.h"

namespace tramberla {

std::string face_path(const Window& w, int card) {
  return w.data_path(std::string(kCarte) + zero_padded(card_number(card), 2) + ".jpg");
}

}  // namespace tramberla
