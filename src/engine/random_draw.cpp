/*
 * Draws a whole number from 1 to n, mixing a pseudo-random value with the minute and second.
 */
#include <cmath>

#include "engine/engine.h"
#include "shell/window.h"

namespace tramberla {

int numero_casuale(int n, double r, int minute, int second) {
  const double x = std::floor(n * (r + minute / 60.0 - second / 61.0));
  // This is x modulo n kept nonnegative: for n 6 and x -3 it gives 3, so 4.
  return static_cast<int>(x - n * std::floor(x / n)) + 1;
}

int NumeroCasuale(Window& w, int n) {
  const double r = w.next_random();
  const TimeOfDay t = w.platform.clock->time_of_day();
  return numero_casuale(n, r, t.minute, t.second);
}

}  // namespace tramberla
