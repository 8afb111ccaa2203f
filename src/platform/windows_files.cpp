// The data tree's files on Windows, and the program's standard streams and
// arguments there.
#include "platform/windows_files.h"

// windows.h first: shellapi.h builds on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "base/fatal_error.h"
#include "platform/native.h"

namespace tramberla {
namespace {

// Windows' code for a full disk quota, which mingw-w64's winerror.h lacks.
constexpr DWORD kDiskQuotaExceeded = 1295;

std::string last_reason() { return reason_for_windows_error(GetLastError()); }

// Why a file could not be opened: Windows says "access denied" for a folder.
std::string open_failure(const std::wstring& name) {
  const DWORD err = GetLastError();
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (err == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return reason_for_errno(EISDIR);
  }
  return reason_for_windows_error(err);
}

// A new file "<prefix>-<process>-<n>" that no one else has: the process id
// keeps two copies of the game apart, the count two calls, and a name left
// behind by a crash is skipped.
HANDLE create_unique(const std::string& prefix, DWORD access, DWORD flags, std::wstring& name) {
  static std::atomic<unsigned> count{0};
  const std::wstring base = wide(prefix) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-";
  for (int tries = 0; tries < 100; ++tries) {
    name = base + std::to_wstring(count++);
    const HANDLE h = CreateFileW(name.c_str(), access, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

bool in_use(DWORD err) { return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION; }

// Replaces `to` by `from`. A virus scanner or an indexer may hold the old
// file for a moment; a few short tries let it go before the player is told.
bool replace(const std::wstring& from, const std::wstring& to) {
  for (int tries = 0;; ++tries) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (!in_use(GetLastError()) || tries == 10) return false;
    Sleep(20);
  }
}

}  // namespace

std::wstring wide(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), n);
  return out;
}

std::string utf8(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::string reason_for_windows_error(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return reason_for_errno(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return reason_for_errno(EACCES);
    case ERROR_WRITE_PROTECT:
      return reason_for_errno(EROFS);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return reason_for_errno(ENOSPC);
    case kDiskQuotaExceeded:
      return "quota del disco superata";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "il file è in uso da un altro programma";
    case ERROR_NOT_READY:
      return "il disco non è pronto";
    case ERROR_TOO_MANY_OPEN_FILES:
      return reason_for_errno(EMFILE);
    case ERROR_FILENAME_EXCED_RANGE:
      return reason_for_errno(ENAMETOOLONG);
    case ERROR_FILE_TOO_LARGE:
      return reason_for_errno(EFBIG);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return reason_for_errno(ENOMEM);
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return reason_for_errno(EIO);
    default:
      return "errore di sistema " + std::to_string(code);
  }
}

std::optional<std::string> NativeFiles::stored_name(const std::string& path) const {
  // A wildcard would have another file answer for this one.
  if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW(wide(path).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(h);
  return utf8(found.cFileName);
}

std::string NativeFiles::read_whole(const std::string& path) const {
  const std::wstring name = wide(path);
  // Shared for deletion: another copy of the game may replace the file
  // meanwhile, which leaves this reading whole.
  const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail_file("aprire", path, open_failure(name));
  std::string data;
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      const std::string reason = last_reason();
      CloseHandle(h);
      fail_file("leggere", path, reason);
    }
    if (n == 0) break;
    data.append(buf, n);
  }
  CloseHandle(h);
  return data;
}

void NativeFiles::write_atomically(const std::string& path, std::string_view bytes) {
  // A step that a test platform makes fail gives its errno value's reason.
  std::string injected;
  auto broken = [&](WriteStep step) {
    const int err = failure_at(step);
    if (err != 0) injected = reason_for_errno(err);
    return err != 0;
  };
  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  if (broken(WriteStep::Create)) fail_file("scrivere", path, injected);
  h = create_unique(path + ".tmp", GENERIC_WRITE, 0, temp);
  if (h == INVALID_HANDLE_VALUE) fail_file("scrivere", path, last_reason());
  auto give_up = [&](const std::string& reason) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    DeleteFileW(temp.c_str());
    fail_file("scrivere", path, reason);
  };

  size_t done = 0;
  while (done < bytes.size()) {
    if (broken(WriteStep::Write)) give_up(injected);
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) give_up(last_reason());
    done += written;
  }
  if (broken(WriteStep::Sync)) give_up(injected);
  if (!FlushFileBuffers(h)) give_up(last_reason());
  const bool closed = CloseHandle(h);
  const std::string close_reason = closed ? std::string() : last_reason();
  h = INVALID_HANDLE_VALUE;
  if (broken(WriteStep::Close)) give_up(injected);
  if (!closed) give_up(close_reason);
  // rename() would refuse to replace an existing file here.
  if (broken(WriteStep::Rename)) give_up(injected);
  if (!replace(temp, wide(path))) give_up(last_reason());
}

bool NativeFiles::folder_writable(const std::string& folder) const {
  if (failure_at(WriteStep::Create) != 0) return false;
  std::wstring trial;
  const HANDLE h = create_unique(folder + ".tramberla", GENERIC_WRITE | DELETE, FILE_FLAG_DELETE_ON_CLOSE, trial);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

void check_picture_readable(const std::string& path) {
  const std::wstring name = wide(path);
  const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail_picture(path, open_failure(name));
  char byte;
  DWORD n = 0;
  const bool read = ReadFile(h, &byte, 1, &n, nullptr);
  const std::string reason = read ? std::string() : last_reason();
  CloseHandle(h);
  if (!read) fail_picture(path, reason);
  if (n == 0) fail_picture(path, "il file è vuoto");
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  // argv comes in the ANSI code page, which cannot hold every name; the
  // wide command line can.
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> out;
  for (int i = 1; i < count; ++i) out.push_back(utf8(args[i]));
  LocalFree(args);
  return out;
}

void use_binary_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace tramberla
