// Emscripten 3.1.6 comes with libc++ 13, whose <charconv> has to_chars and
// from_chars for integers only. These are the floating-point ones the game
// calls, for double, declared where the standard puts them and made in
// emscripten_charconv.cpp. The web build includes this header in front of
// every C++ file; a newer libc++ has them itself and never sees these.
#pragma once

#include <charconv>

#if !defined(__cpp_lib_to_chars) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);
}  // namespace std
#endif
