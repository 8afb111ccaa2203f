// The game's one kind of chance: a whole number 1..n from a pseudo-random
// generator mixed with the wall clock's minute and second.
#pragma once

#include <cstdint>
#include <random>

namespace tramberla {

// The draw on given inputs: `r` uniform in [0, 1).
int numero_casuale(int n, double r, int minute, int second);

class RandomSource {
 public:
  void seed(uint64_t seed) { generator_.seed(seed); }
  // Uniform 0 <= r < 1.
  double next();

 private:
  std::mt19937_64 generator_;
};

}  // namespace tramberla
