#include "platform/windows_player_folder.h"

#include <windows.h>

#include <memory>

#include "base/fatal_error.h"
#include "platform/native.h"
#include "platform/player_tree.h"
#include "platform/windows_files.h"

namespace tramberla {
namespace {

DWORD attributes(const std::string& path) { return GetFileAttributesW(long_path(path).c_str()); }
bool exists(const std::string& path) { return attributes(path) != INVALID_FILE_ATTRIBUTES; }
bool is_folder(const std::string& path) {
  const DWORD a = attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
bool is_separator(char c) { return c == '\\' || c == '/'; }

// Where the folders to make begin: after "C:\" or "\\server\share\".
size_t past_the_root(const std::string& folder) {
  if (folder.size() >= 2 && folder[1] == ':') return 3;
  if (folder.size() >= 2 && is_separator(folder[0]) && is_separator(folder[1])) {
    size_t at = 2;
    for (int part = 0; part < 2 && at != std::string::npos; ++part) {
      at = folder.find_first_of("\\/", at);
      if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? folder.size() : at;
  }
  return 1;
}

// Every folder of the path, the player's %LOCALAPPDATA% itself included.
void make_folders(const std::string& folder) {
  for (size_t sep = folder.find_first_of("\\/", past_the_root(folder)); sep != std::string::npos;
       sep = folder.find_first_of("\\/", sep + 1)) {
    const std::string part = folder.substr(0, sep);
    if (is_folder(part)) continue;
    if (!CreateDirectoryW(long_path(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
      fail_to_create("la cartella", part, reason_for_windows_error(GetLastError()));
    }
    if (!exists(part)) fail_to_create("la cartella", part, reason_for_windows_error(GetLastError()));
    if (!is_folder(part)) fail_to_create("la cartella", part, "c'è già un file con questo nome");
  }
}

// What a folder holds, without "." and "..".
std::vector<WIN32_FIND_DATAW> entries(const std::string& folder) {
  std::vector<WIN32_FIND_DATAW> found;
  WIN32_FIND_DATAW entry;
  const HANDLE h = FindFirstFileW(long_path(folder + "/*").c_str(), &entry);
  if (h == INVALID_HANDLE_VALUE) return found;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") found.push_back(entry);
  } while (FindNextFileW(h, &entry));
  FindClose(h);
  return found;
}

// Best effort: what is left cannot harm, the next copy takes another name.
void remove_tree(const std::string& folder) {
  for (const WIN32_FIND_DATAW& entry : entries(folder)) {
    const std::string path = folder + "/" + utf8(entry.cFileName);
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      remove_tree(path);
    } else {
      SetFileAttributesW(long_path(path).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(long_path(path).c_str());
    }
  }
  RemoveDirectoryW(long_path(folder).c_str());
}

void copy_tree(const std::string& from, const std::string& to) {
  if (!CreateDirectoryW(long_path(to).c_str(), nullptr))
    fail_to_create("la cartella", to, reason_for_windows_error(GetLastError()));
  for (const WIN32_FIND_DATAW& entry : entries(from)) {
    const std::string name = utf8(entry.cFileName);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A junction could lead back up the tree; the data tree has none.
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) copy_tree(from + "/" + name, to + "/" + name);
      continue;
    }
    if (!CopyFileW(long_path(from + "/" + name).c_str(), long_path(to + "/" + name).c_str(), TRUE)) {
      throw FatalError("Impossibile copiare il file «" + shown_path(from + "/" + name) + "» in «" + shown_path(to) +
                       "»: " + reason_for_windows_error(GetLastError()) + ".");
    }
  }
}

// The shared folder is copied aside and renamed into place whole, so that a
// copy cut short (the game closed, the disk full) is never taken for one
// that is complete.
void copy_folder_when_missing(const std::string& from, const std::string& to) {
  if (exists(to)) return;
  // Nothing to copy: the game names the missing files when it needs them.
  if (!is_folder(from)) return;
  const std::string temp = to + ".tmp-" + std::to_string(GetCurrentProcessId());
  remove_tree(temp);
  try {
    copy_tree(from, temp);
  } catch (const FatalError&) {
    remove_tree(temp);
    throw;
  }
  if (!MoveFileExW(long_path(temp).c_str(), long_path(to).c_str(), 0)) {
    const DWORD err = GetLastError();
    remove_tree(temp);
    if (is_folder(to)) return;  // another copy of the game was quicker
    fail_to_create("la cartella", to, reason_for_windows_error(err));
  }
}

void copy_once(const std::string& from, const std::string& to) {
  if (exists(to)) return;
  NativeFiles files;
  files.write_atomically(to, files.read_whole(from));
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const WIN32_FIND_DATAW& entry : entries(folder)) names.push_back(utf8(entry.cFileName));
  return names;
}

// A copied folder goes whole; a junction or a link of that name goes
// itself, never what it leads to.
void remove_copy(const std::string& path) {
  const DWORD a = attributes(path);
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return;
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) {
    RemoveDirectoryW(wide(path).c_str());
  } else {
    remove_tree(path);
  }
}

const PlayerTreeSteps kSteps{
    .make_folders = make_folders,
    .share_folder = copy_folder_when_missing,
    .copy_once = copy_once,
    .names_in = names_in,
    .remove_share = remove_copy,
};

}  // namespace

std::string CopiedPlayerFolder::prepare(const std::string& shared_root) {
  return prepare_player_tree(root_, shared_root, kSteps);
}

void CopiedPlayerFolder::remove_leftovers() { remove_unfinished_shares(root_, kSteps); }

std::unique_ptr<PlayerDataFolder> native_player_folder(std::string player_root) {
  return std::make_unique<CopiedPlayerFolder>(std::move(player_root));
}

}  // namespace tramberla
