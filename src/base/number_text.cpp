#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tramberla {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Whether the decimal number in [p, end), which a double cannot hold, lies
// below 1 in magnitude (it underflows) rather than above (it overflows).
bool tiny_decimal(const char* p, const char* end) {
  if (p != end && *p == '-') ++p;
  long long whole_digits = 0, zeros_after_point = 0;
  bool significant = false, after_point = false;
  for (; p != end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      after_point = true;
    } else if (!significant && *p == '0') {
      if (after_point) ++zeros_after_point;
    } else {
      significant = true;
      if (!after_point) ++whole_digits;
    }
  }
  // The power of ten of the first significant digit.
  const long long magnitude = whole_digits > 0 ? whole_digits - 1 : -(zeros_after_point + 1);
  if (p == end) return magnitude < 0;
  ++p;
  const bool negative_exponent = p != end && *p == '-';
  if (p != end && (*p == '+' || *p == '-')) ++p;
  long long exponent = 0;
  if (std::from_chars(p, end, exponent).ec == std::errc::result_out_of_range) return negative_exponent;
  return magnitude + (negative_exponent ? -exponent : exponent) < 0;
}

}  // namespace

std::string format_number(double value) {
  char buf[64];
  const bool whole = std::fabs(value) < 1e15 && value == std::floor(value);
  const std::to_chars_result written =
      whole ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0)
            : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string text(buf, written.ptr);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

std::string zero_padded(int value, int width) {
  std::string text = std::to_string(value);
  const bool negative = value < 0;
  const size_t digits = text.size() - (negative ? 1 : 0);
  if (digits < static_cast<size_t>(width)) text.insert(negative ? 1 : 0, static_cast<size_t>(width) - digits, '0');
  return text;
}

std::optional<double> read_number(std::string_view text) {
  std::string number(text);
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  if (number.find_first_of("xXpP") != std::string::npos) return std::nullopt;
  const char* begin = number.data();
  const char* end = begin + number.size();
  while (begin != end && is_blank(*begin)) ++begin;
  // A leading plus is the only sign the converter does not take itself.
  if (begin != end && *begin == '+') {
    ++begin;
    if (begin != end && (*begin == '+' || *begin == '-')) return std::nullopt;
  }
  double value = 0;
  const std::from_chars_result read = std::from_chars(begin, end, value, std::chars_format::general);
  if (read.ec == std::errc::invalid_argument) return std::nullopt;
  const char* rest = read.ptr;
  while (rest != end && *rest == ' ') ++rest;
  if (rest != end) return std::nullopt;
  if (read.ec == std::errc::result_out_of_range) {
    // Too large is no finite number; too small is a zero of its sign. Which
    // one it is shows in the exponent the digits would need.
    if (!tiny_decimal(begin, read.ptr)) return std::nullopt;
    value = *begin == '-' ? -0.0 : 0.0;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace tramberla
