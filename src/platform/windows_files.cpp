// The data tree's files on Windows, and the program's standard streams and
// arguments there.
#include "platform/windows_files.h"

// windows.h first: shellapi.h and aclapi.h build on it.
// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/fatal_error.h"
#include "platform/native.h"

namespace tramberla {

struct NativeFiles::Claims {
  struct Held {
    HANDLE mutex;
    std::wstring folder;  // as folder_key gives it
  };
  std::vector<Held> held;
  ~Claims() {
    for (const Held& h : held) CloseHandle(h.mutex);
  }
  bool holds(const std::wstring& folder) const {
    return std::any_of(held.begin(), held.end(), [&](const Held& h) { return h.folder == folder; });
  }
};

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
  const std::wstring base = long_path(prefix) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-";
  for (int tries = 0; tries < 100; ++tries) {
    name = base + std::to_wstring(count++);
    const HANDLE h = CreateFileW(name.c_str(), access, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

bool in_use(DWORD err) { return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION; }

// A path as Windows shows it to people, without the "\\?\" of long paths.
std::wstring without_long_prefix(std::wstring name) {
  if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\" + name.substr(7);
  if (name.rfind(L"\\\\?\\", 0) == 0) return name.substr(4);
  return name;
}

// The path that an open file or folder really has, with links, junctions
// and short names resolved, without the "\\?\" that the call puts first;
// empty when it cannot tell.
std::wstring final_name(HANDLE h) {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), VOLUME_NAME_DOS);
    if (n == 0) return {};
    if (n < buf.size()) return without_long_prefix(std::wstring(buf.data(), n));
    buf.resize(n);
  }
}

// A folder, or a file or folder without any access, opened only to be
// looked at.
HANDLE open_to_look_at(const std::wstring& name) {
  return CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::wstring lower_case(std::wstring text) {
  if (!text.empty() && text.size() <= INT_MAX) {
    const int n = static_cast<int>(text.size());
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.c_str(), n, text.data(), n, nullptr, nullptr, 0);
  }
  return text;
}

// One name for a folder however it is spelt (letter case, '/' or '\\', a
// relative path, a short name, a link): its full final path in lower case,
// as NTFS compares names. Empty when the folder cannot be opened.
std::wstring folder_key(const std::string& folder) {
  const std::wstring path = long_path(folder.empty() ? "." : folder);
  const HANDLE h = open_to_look_at(path);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::wstring name = final_name(h);
  CloseHandle(h);
  // Where the system cannot tell (Wine, past 260 characters), the full path
  // stands for the folder: links and short names are then told apart.
  if (name.empty()) name = without_long_prefix(path);
  while (name.size() > 1 && name.back() == L'\\') name.pop_back();
  return lower_case(name);
}

// A session-wide name made of the folder's: a mutex name cannot hold the
// path itself (no backslashes, at most MAX_PATH characters).
std::wstring mutex_name(const std::wstring& key) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (wchar_t c : key) {
    hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
  }
  wchar_t hex[17];
  std::swprintf(hex, 17, L"%016llx", static_cast<unsigned long long>(hash));
  return L"Local\\Tramberla-" + std::wstring(hex);
}

// What a new file cannot inherit from its folder but the file it replaces
// had: who may read and change it, and whether it is hidden or part of the
// system. The rest of what ReplaceFile would carry over (creation time,
// short name, streams) means nothing to the game, and ReplaceFile itself
// may leave the file's name empty on a failure; the rename never does.
// What cannot be copied stays as the folder gives it.
void take_over_access(HANDLE temp, const std::wstring& old_name) {
  const HANDLE old = CreateFileW(old_name.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
  if (old == INVALID_HANDLE_VALUE) return;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(old, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &descriptor) ==
      ERROR_SUCCESS) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    // An access list of its own stays its own; one taken from the folder
    // is taken afresh from the folder, as the old file's was.
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION |
        ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
    SetSecurityInfo(temp, SE_FILE_OBJECT, which, nullptr, nullptr, dacl, nullptr);
    LocalFree(descriptor);
  }
  CloseHandle(old);
}

// The attributes the replaced file had that a player or Windows sets on
// purpose. Read-only is not among them: Windows refuses to replace a
// read-only file, and the save says so.
DWORD kept_attributes(const std::wstring& old_name) {
  const DWORD attributes = GetFileAttributesW(old_name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  return attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
}

// A name create_unique made out of `prefix`: "<prefix><process>-<n>",
// compared without regard to letter case, as Windows names are.
bool made_by_create_unique(const std::wstring& name, const std::wstring& prefix) {
  if (name.size() <= prefix.size() || lower_case(name.substr(0, prefix.size())) != lower_case(prefix)) return false;
  const std::wstring rest = name.substr(prefix.size());
  const size_t dash = rest.find(L'-');
  if (dash == 0 || dash == std::wstring::npos || dash + 1 == rest.size()) return false;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i != dash && (rest[i] < L'0' || rest[i] > L'9')) return false;
  }
  return true;
}

constexpr const char* kTrialPrefix = ".tramberla";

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

NativeFiles::NativeFiles() = default;
NativeFiles::~NativeFiles() = default;
void NativeFiles::release_folders() { claims_.reset(); }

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

namespace {

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "C:\" or "C:/".
bool drive_absolute(std::wstring_view path) {
  return path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
         path[1] == L':' && is_separator(path[2]);
}

// "\\server\share\...", either separator.
bool network_path(std::wstring_view path) {
  return path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) && !is_separator(path[2]);
}

// `root` followed by the parts of `rest`: "." dropped, ".." taking the part
// before it away but never the root, one backslash between parts, and a
// separator at the end kept (a folder prefix stays one). Nothing else is
// touched: "\\?\" takes every name as it stands.
std::wstring joined(std::wstring root, std::wstring_view rest) {
  std::vector<std::wstring_view> parts;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    const std::wstring_view part = rest.substr(start, end - start);
    if (part == L"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) root += L'\\';
    root += parts[i];
  }
  if (!parts.empty() && is_separator(rest.back())) root += L'\\';
  return root;
}

}  // namespace

std::wstring long_path(std::string_view utf8_path) {
  const std::wstring path = wide(utf8_path);
  if (path.empty()) return path;
  // Already the system's own: "\\?\" names, "\\.\" devices.
  if (path.size() >= 4 && is_separator(path[0]) && is_separator(path[1]) && (path[2] == L'?' || path[2] == L'.') &&
      is_separator(path[3])) {
    return path;
  }
  if (drive_absolute(path)) {
    return joined(L"\\\\?\\" + path.substr(0, 2) + L"\\", std::wstring_view(path).substr(3));
  }
  if (network_path(path)) {
    // The server and the share are the root, which ".." does not leave.
    size_t at = 2;
    std::wstring root = L"\\\\?\\UNC";
    for (int part = 0; part < 2 && at < path.size(); ++part) {
      size_t end = at;
      while (end < path.size() && !is_separator(path[end])) ++end;
      root += L'\\';
      root.append(path, at, end - at);
      at = end + 1;
    }
    if (at > path.size()) return root;
    root += L'\\';
    return joined(std::move(root), std::wstring_view(path).substr(at));
  }
  // Relative to the working folder, or to the working folder's drive: the
  // system completes it, and says which device a name such as NUL means.
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD n = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return path;
  full.resize(n);
  if (drive_absolute(full) || network_path(full)) return long_path(utf8(full));
  return full;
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
    case ERROR_NOT_SAME_DEVICE:
      return reason_for_errno(EXDEV);
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return reason_for_errno(EEXIST);
    case ERROR_INVALID_PARAMETER:
      return reason_for_errno(EINVAL);
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
      return "la cartella in rete non è più raggiungibile";
    case ERROR_NOT_SUPPORTED:
      return "operazione non consentita su questo disco";
    default:
      // Still in words; the number is for whoever looks it up.
      return "errore imprevisto del sistema (codice " + std::to_string(code) + ")";
  }
}

std::optional<std::string> NativeFiles::stored_name(const std::string& path) const {
  // A wildcard would have another file answer for this one.
  if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW(long_path(path).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(h);
  return utf8(found.cFileName);
}

std::string NativeFiles::read_whole(const std::string& path) const {
  const std::wstring name = long_path(path);
  // Shared for deletion: another copy of the game may replace the file
  // meanwhile, which leaves this reading whole.
  const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail_file("aprire", path, open_failure(name));
  // A device (NUL, CON, a COM port) or a pipe is no file of the game's.
  LARGE_INTEGER size{};
  const char* refused = nullptr;
  if (GetFileType(h) != FILE_TYPE_DISK) {
    refused = kNotARegularFile;
  } else if (GetFileSizeEx(h, &size) && static_cast<unsigned long long>(size.QuadPart) > kMaxFileBytes) {
    refused = kTooBigToRead;
  }
  if (refused) {
    CloseHandle(h);
    fail_file("leggere", path, refused);
  }
  std::string data;
  data.reserve(static_cast<size_t>(size.QuadPart));
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      const std::string reason = last_reason();
      CloseHandle(h);
      fail_file("leggere", path, reason);
    }
    if (n == 0) break;
    if (data.size() + n > kMaxFileBytes) {  // it grew while being read
      CloseHandle(h);
      fail_file("leggere", path, kTooBigToRead);
    }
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
  if (bytes.size() > kMaxFileBytes) fail_file("scrivere", path, kTooBigToWrite);
  // Through a link to the file it leads to, the temporary file beside that
  // one so that the rename stays on its volume.
  const std::string target = final_path(path);
  const std::wstring target_name = long_path(target);
  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  if (broken(WriteStep::Create)) fail_file("scrivere", path, injected);
  h = create_unique(target + ".tmp", GENERIC_WRITE | WRITE_DAC, 0, temp);
  if (h == INVALID_HANDLE_VALUE) fail_file("scrivere", path, last_reason());
  auto give_up = [&](const std::string& reason) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    DeleteFileW(temp.c_str());
    fail_file("scrivere", path, reason);
  };
  take_over_access(h, target_name);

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
  if (const DWORD attributes = kept_attributes(target_name)) SetFileAttributesW(temp.c_str(), attributes);
  // rename() would refuse to replace an existing file here. A file with
  // other hard links is replaced like any other, its other names keeping
  // the old contents: writing it in place would keep them together, but a
  // failure midway would leave half a file under every name.
  if (broken(WriteStep::Rename)) give_up(injected);
  if (!replace(temp, target_name)) give_up(last_reason());
}

bool NativeFiles::folder_writable(const std::string& folder) const {
  if (failure_at(WriteStep::Create) != 0) return false;
  std::wstring trial;
  const HANDLE h = create_unique(folder + kTrialPrefix, GENERIC_WRITE | DELETE, FILE_FLAG_DELETE_ON_CLOSE, trial);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

// The trial file tells what the folder allows; Windows refuses to replace a
// read-only file whatever its folder allows.
std::string NativeFiles::save_obstacle(const std::string& path) const {
  if (const int injected = failure_at(WriteStep::Create)) return reason_for_errno(injected);
  const std::string target = final_path(path);
  const size_t separator = target.find_last_of("\\/");
  const std::string folder = separator == std::string::npos ? std::string() : target.substr(0, separator + 1);
  std::wstring trial;
  const HANDLE h = create_unique(folder + kTrialPrefix, GENERIC_WRITE | DELETE, FILE_FLAG_DELETE_ON_CLOSE, trial);
  if (h == INVALID_HANDLE_VALUE) return reason_for_windows_error(GetLastError());
  CloseHandle(h);
  const DWORD attributes = GetFileAttributesW(wide(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return kReadOnlyFile;
  return {};
}

std::string NativeFiles::final_path(const std::string& path) const {
  const std::wstring name = long_path(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  const HANDLE h = open_to_look_at(name);
  if (h == INVALID_HANDLE_VALUE) return path;
  const std::wstring final = final_name(h);
  CloseHandle(h);
  return final.empty() ? path : utf8(final);
}

// A mutex of the session named after the folder: nothing is left in it,
// and Windows lets go of the name when the program ends however it ends.
FolderClaim NativeFiles::claim_folder(const std::string& folder) {
  if (const std::optional<FolderClaim> injected = claim_failure()) return *injected;
  const std::wstring key = folder_key(folder);
  if (key.empty()) return FolderClaim::Unguarded;
  // The name is this process's too: a second claim would find it taken.
  if (claims_ && claims_->holds(key)) return FolderClaim::Ours;
  SetLastError(ERROR_SUCCESS);
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name(key).c_str());
  if (!mutex) return FolderClaim::Unguarded;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return FolderClaim::Another;
  }
  if (!claims_) claims_ = std::make_unique<Claims>();
  claims_->held.push_back({mutex, key});
  return FolderClaim::Ours;
}

void NativeFiles::remove_stale_temporaries(const std::string& path) {
  if (!claims_) return;
  const std::string target = final_path(path);
  const size_t separator = target.find_last_of("/\\");
  const std::string folder = separator == std::string::npos ? "" : target.substr(0, separator + 1);
  if (!claims_->holds(folder_key(folder))) return;
  const std::wstring temp_prefix = wide(target.substr(folder.size()) + ".tmp-");
  const std::wstring trial_prefix = wide(std::string(kTrialPrefix) + "-");
  const std::wstring where = long_path(folder);
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((where + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (made_by_create_unique(name, temp_prefix) || made_by_create_unique(name, trial_prefix)) {
      DeleteFileW((where + name).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

void check_picture_readable(const std::string& path) {
  const std::wstring name = long_path(path);
  const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail_picture(path, open_failure(name));
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    fail_picture(path, kNotARegularFile);
  }
  char byte;
  DWORD n = 0;
  const bool read = ReadFile(h, &byte, 1, &n, nullptr);
  const std::string reason = read ? std::string() : last_reason();
  CloseHandle(h);
  if (!read) fail_picture(path, reason);
  if (n == 0) fail_picture(path, "il file è vuoto");
}

std::string system_file_name(const std::string& path) { return utf8(long_path(path)); }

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
