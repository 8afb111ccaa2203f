// This machine's data folders on Windows.
#include <windows.h>

#include "platform/data_folders.h"
#include "platform/windows_files.h"

namespace tramberla {
namespace {

std::optional<std::string> env(const wchar_t* name) {
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    // Zero means the variable is unset or the call failed.
    if (n == 0) return std::nullopt;
    if (n < value.size()) {
      value.resize(n);
      return utf8(value);
    }
    // When the buffer is too small, n counts the terminating zero; the next call then returns n -
    // 1, which is below the size.
    value.resize(n);  // too small: n is the size needed
  }
}

std::string program_dir() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) return {};
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    // Doubling from MAX_PATH stops here, and an empty folder is returned.
    if (exe.size() >= 32768) return {};  // longer than any Windows path
    exe.resize(exe.size() * 2);
  }
  // Either separator may end the folder, and the separator is kept in the result.
  const size_t slash = exe.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::string() : utf8(exe.substr(0, slash + 1));
}

}  // namespace

DataFolders this_machines_data_folders() {
  return windows_data_folders_from(
      {.system_drive = "C:\\", .local_app_data = env(L"LOCALAPPDATA"), .program_dir = program_dir()});
}

}  // namespace tramberla
