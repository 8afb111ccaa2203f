// What the Windows implementations share: the program's UTF-8 turned into
// the UTF-16 that the wide Win32 functions take and back, and Windows' error
// codes told in the same Italian words as the C library's.
#pragma once

#include <string>
#include <string_view>

namespace tramberla {

std::wstring wide(std::string_view utf8_text);
std::string utf8(std::wstring_view wide_text);

// What every file call takes for a path of the program's: its full path in
// the "\\?\" form ("\\?\UNC\" for a network share), which reaches past the
// old limit of 260 characters and names exactly the folders written, trailing
// dots and blanks included. Separators become backslashes, "." and ".." are
// resolved as Windows resolves them, a relative path is completed from the
// working folder; a path already in that form, or a device ("\\.\", "NUL"),
// comes back as it is.
std::wstring long_path(std::string_view utf8_path);

// The reason for a Windows error code (GetLastError), in Italian.
std::string reason_for_windows_error(unsigned long code);

}  // namespace tramberla
