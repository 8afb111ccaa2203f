// The game writes and reads its numbers without the C library's locale-bound
// printf and strtod; the files it already wrote must read and rank as they
// always did, so both are checked against them here.
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace tramberla {
namespace {

// Reference writer the results must match: a whole number below 1e15 in size is printed with
// "%.0f" and anything else with "%.15g", then every point becomes a comma. For example, 1023 gives
// "1023", 0.5 gives "0,5" and 1e15, not below the limit, gives "1e+15".
std::string printf_number(double value) {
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

// Reference reader: commas become points and spaces on either side are skipped. Tabs are left to
// strtod, which skips leading whitespace itself. The text is taken by value, so these edits never
// reach the caller.
std::optional<double> strtod_number(std::string text) {
  for (char& ch : text) {
    if (ch == ',') ch = '.';
  }
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  while (end && *end == ' ') ++end;
  // The text must not be empty after the spaces, and strtod must have used all of it. Any x, X, p
  // or P refuses the hex forms strtod would take. A value that is not finite is refused, so "inf",
  // "nan" and the overflowing "1e400" read as nothing, while "1e-400" underflows to a finite value
  // and is accepted.
  const bool ok =
      *begin != '\0' && end && *end == '\0' && text.find_first_of("xXpP") == std::string::npos && std::isfinite(value);
  if (!ok) return std::nullopt;
  return value;
}

TEST(NumberText, WritesAsPrintfWithAComma) {
  // A fixed seed makes every run draw the same values, so a failure can be reproduced.
  std::mt19937_64 random(7);
  std::vector<double> values = {0,     -0.0,   1,         0.5,   1.5,    1023,   0.1,    1e15,      1e15 + 2,
                                1e-5,  1e300,  123456.75, -2.25, 3e-320, 1e16,   2.5e20, 1.0 / 3.0, 999999999999999.5,
                                1e100, 1e-100, 0.3,       4.35,  1e14,   65535.5};
  for (int i = 0; i < 2000; ++i) {
    // Mantissas below 1e6 scaled by 2 to the power -20 through 59 give exact binary fractions and
    // whole numbers on both sides of the 1e15 switch.
    values.push_back(std::ldexp(static_cast<double>(random() % 1000000), static_cast<int>(random() % 80) - 20));
  }
  for (double v : values) EXPECT_EQ(format_number(v), printf_number(v)) << v;
}

TEST(NumberText, ReadsAsStrtodDid) {
  const char* cases[] = {"0",
                         "12",
                         "12,5",
                         "12.5",
                         " 7 ",
                         "\t7",
                         "+3",
                         "-3",
                         "+-3",
                         "--3",
                         "",
                         " ",
                         "3e2",
                         "3E+2",
                         "3e",
                         "e3",
                         ",5",
                         "5,",
                         ",",
                         "1,2,3",
                         "0x10",
                         "1p3",
                         "inf",
                         "nan",
                         "-inf",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "-1e-400",
                         "0,0000000000000000000000000000000000000000000000000000000000001e-300",
                         "4.9e-324",
                         "2e-324",
                         "1e-310",
                         "abc",
                         "12abc",
                         "1 2",
                         "99999999999999999999999",
                         "1e99999999999999999999",
                         "1e-99999999999999999999",
                         "000123",
                         "0e-5000"};
  for (const char* text : cases) {
    const std::optional<double> mine = read_number(text);
    const std::optional<double> theirs = strtod_number(text);
    // Acceptance must agree before values are compared; the values are then compared exactly, not
    // within a tolerance.
    ASSERT_EQ(mine.has_value(), theirs.has_value()) << "«" << text << "»";
    if (mine) {
      EXPECT_EQ(*mine, *theirs) << "«" << text << "»";
    }
  }
}

TEST(NumberText, ZeroPadded) {
  EXPECT_EQ(zero_padded(7, 2), "07");
  EXPECT_EQ(zero_padded(17, 2), "17");
  EXPECT_EQ(zero_padded(123, 2), "123");
  // The width counts digits only: the sign goes in front of the padding, and a number wider than
  // the width is not cut.
  EXPECT_EQ(zero_padded(-7, 3), "-007");
}

}  // namespace
}  // namespace tramberla
