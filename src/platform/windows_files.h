// What the Windows implementations share: the program's UTF-8 turned into
// the UTF-16 that the wide Win32 functions take and back, and Windows' error
// codes told in the same Italian words as the C library's.
#pragma once

#include <string>
#include <string_view>

namespace tramberla {

std::wstring wide(std::string_view utf8_text);
std::string utf8(std::wstring_view wide_text);

// The reason for a Windows error code (GetLastError), in Italian.
std::string reason_for_windows_error(unsigned long code);

}  // namespace tramberla
