#include "base/random_draw.h"

#include <cmath>

namespace tramberla {

int numero_casuale(int n, double r, int minute, int second) {
  const double x = std::floor(n * (r + minute / 60.0 - second / 61.0));
  return static_cast<int>(x - n * std::floor(x / n)) + 1;
}

double RandomSource::next() {
  // 53 random bits over 2^53: uniform, and never 1.0.
  return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

}  // namespace tramberla
