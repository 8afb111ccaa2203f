#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "window/window.h"

namespace tramberla {

std::string format_number(double value) {
  char buf[64];
  if (std::fabs(value) < 1e15 && value == std::floor(value)) {
    std::snprintf(buf, sizeof buf, "%.0f", value);
  } else {
    std::snprintf(buf, sizeof buf, "%.15g", value);
  }
  std::string text(buf);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

std::string face_path(const Window& w, int card) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d.jpg", card);
  return w.data_path(std::string(kCarte) + name);
}

}  // namespace tramberla
