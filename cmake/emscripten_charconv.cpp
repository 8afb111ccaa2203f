// The floating-point to_chars and from_chars that libc++ 13 lacks (see
// emscripten_charconv.h), made on emscripten's C library. It is musl, whose
// printf and strtod write and read a point in every locale and round
// correctly, so they give the digits the standard asks of to_chars and
// from_chars; what differs (room, leading blanks and signs, "0x", the range)
// is handled here. Only the general and fixed formats: nothing here writes or
// reads the others, and a call that asks for them fails.
#include "emscripten_charconv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#if !defined(__cpp_lib_to_chars) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  if (format != chars_format::general && format != chars_format::fixed) return {first, errc::not_supported};
  const char* pattern = format == chars_format::fixed ? "%.*f" : "%.*g";
  const int length = snprintf(nullptr, 0, pattern, precision, value);
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  // printf ends with a NUL, which to_chars has no room for.
  string text(static_cast<size_t>(length), '\0');
  snprintf(text.data(), text.size() + 1, pattern, precision, value);
  return {text.copy(first, text.size()) + first, errc{}};
}

from_chars_result from_chars(const char* first, const char* last, double& value, chars_format format) {
  if (format != chars_format::general && format != chars_format::fixed) return {first, errc::not_supported};
  // strtod skips blanks and takes a plus; from_chars takes neither.
  if (first == last || isspace(static_cast<unsigned char>(*first)) || *first == '+') {
    return {first, errc::invalid_argument};
  }
  string text(first, last);
  // strtod would read on into "0x..." as hexadecimal, and into an exponent
  // where the fixed format has none: the number ends before them.
  const size_t sign = text[0] == '-' ? 1 : 0;
  size_t end = sign;
  while (end < text.size() && (isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
  if (end > sign && (format == chars_format::fixed || end == text.size() || (text[end] != 'e' && text[end] != 'E'))) {
    text.resize(end);
  }
  char* stop = nullptr;
  errno = 0;
  const double read = strtod(text.c_str(), &stop);
  if (stop == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (stop - text.c_str());
  // Out of range only when the digits cannot be told from zero or infinity,
  // and then the value is left as it was.
  if (errno == ERANGE && (read == 0 || isinf(read))) return {ptr, errc::result_out_of_range};
  value = read;
  return {ptr, errc{}};
}

}  // namespace std
#endif
