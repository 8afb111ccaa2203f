#include <gtest/gtest.h>

#include <map>

#include "base/random_draw.h"

namespace tramberla {
namespace {

TEST(NumeroCasuale, StaysInRangeAtTheClockExtremes) {
  // Minute 0 second 59 makes x negative; minute 59 second 0 lets it reach 2N-1.
  const int clocks[][2] = {{0, 59}, {59, 0}, {0, 0}, {59, 59}, {30, 31}};
  const double draws[] = {0.0, 1e-12, 0.25, 0.5, 0.999999999999};
  for (int n : {1, 2, 3, 7, 12, 17, 18, 40}) {
    for (const auto& c : clocks) {
      for (double r : draws) {
        const int v = numero_casuale(n, r, c[0], c[1]);
        EXPECT_GE(v, 1) << n << " " << r << " " << c[0] << ":" << c[1];
        EXPECT_LE(v, n) << n << " " << r << " " << c[0] << ":" << c[1];
      }
    }
  }
}

TEST(NumeroCasuale, FollowsTheFormula) {
  // x = floor(N(r + m/60 - s/61)); result x - N floor(x/N) + 1.
  EXPECT_EQ(numero_casuale(40, 0.0, 0, 0), 1);
  EXPECT_EQ(numero_casuale(40, 0.5, 0, 0), 21);
  EXPECT_EQ(numero_casuale(40, 0.0, 0, 59), 2);    // x = -39
  EXPECT_EQ(numero_casuale(40, 0.99, 59, 0), 39);  // x = 78
  EXPECT_EQ(numero_casuale(2, 0.7, 30, 0), 1);     // x = 2
}

TEST(NumeroCasuale, IsUniformOverManyDraws) {
  std::map<int, int> counts;
  for (int i = 0; i < 40000; ++i) counts[numero_casuale(40, (i + 0.5) / 40000.0, 17, 43)]++;
  for (int v = 1; v <= 40; ++v) EXPECT_NEAR(counts[v], 1000, 2) << v;
}

}  // namespace
}  // namespace tramberla
