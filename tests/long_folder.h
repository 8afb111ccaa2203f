// A folder deeper than any old Windows path, for the tests that the game's
// file calls reach it.
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Words of 16-bit Windows that the tests use as names.
#undef near
#undef far
#else
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#endif

namespace tramberla::test {

// A folder under the system's temporary one whose path is over 300
// characters long and whose last name ends in a dot. Windows drops a
// trailing dot from every name of a path without "\\?\", so a file call
// that does not go through the long form misses everything in it: on
// Windows and under Wine alike, which does not enforce the old limit of 260
// characters and so would let a call that bypasses the long form through.
// The test's own calls here name the folder in the long form, written out.
class LongFolder {
 public:
  LongFolder() {
#ifdef _WIN32
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    std::wstring path = std::wstring(temp, n);
    if (path.empty() || path.back() != L'\\') path += L'\\';
    path += L"tramberla-lunga-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    top_ = to_utf8(path);
    make(top_);
    while (path.size() < 300) {
      path += L"\\una cartella con un nome lungo";
      make(to_utf8(path));
    }
    path += L"\\fine.";
    make(to_utf8(path));
    root_ = to_utf8(path) + "\\";
#else
    std::random_device random;
    std::string path = std::filesystem::temp_directory_path().string() + "/tramberla-lunga-" + std::to_string(random());
    top_ = path;
    while (path.size() < 300) path += "/una cartella con un nome lungo";
    path += "/fine.";
    std::filesystem::create_directories(path);
    root_ = path + "/";
#endif
  }
  ~LongFolder() { remove(top_); }
  LongFolder(const LongFolder&) = delete;
  LongFolder& operator=(const LongFolder&) = delete;

  // The folder as the game is given it: UTF-8, ending in a separator, in no
  // long form.
  const std::string& root() const { return root_; }

  // Whether a call without the long form misses the folder here: what makes
  // the tests that use it catch such a call.
  bool hidden_from_short_paths() const {
#ifdef _WIN32
    return GetFileAttributesW(to_wide(root_).c_str()) == INVALID_FILE_ATTRIBUTES;
#else
    return false;
#endif
  }

  // Folders and files under it, `relative` with '/' between names.
  void make_folder(const std::string& relative) const { make(root_ + relative); }
  void write(const std::string& relative, const std::string& bytes) const {
#ifdef _WIN32
    const HANDLE h =
        CreateFileW(long_form(root_ + relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
#else
    std::ofstream(root_ + relative, std::ios::binary) << bytes;
#endif
  }
  // "" when the file cannot be read.
  std::string read(const std::string& relative) const {
    std::string bytes;
#ifdef _WIN32
    const HANDLE h = CreateFileW(long_form(root_ + relative).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
    CloseHandle(h);
#else
    std::ifstream in(root_ + relative, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#endif
    return bytes;
  }
  // The names a folder under it holds.
  std::vector<std::string> names(const std::string& relative) const {
    std::vector<std::string> found;
#ifdef _WIN32
    WIN32_FIND_DATAW entry;
    const HANDLE h = FindFirstFileW((long_form(root_ + relative) + L"\\*").c_str(), &entry);
    if (h == INVALID_HANDLE_VALUE) return found;
    do {
      const std::wstring name = entry.cFileName;
      if (name != L"." && name != L"..") found.push_back(to_utf8(name));
    } while (FindNextFileW(h, &entry));
    FindClose(h);
#else
    for (const auto& e : std::filesystem::directory_iterator(root_ + relative)) {
      found.push_back(e.path().filename().string());
    }
#endif
    return found;
  }

 private:
#ifdef _WIN32
  static std::wstring to_wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
  }
  static std::string to_utf8(const std::wstring& text) {
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
  }
  // Written out here rather than taken from the game: the folder is named
  // in the long form even where the game's conversion would go wrong.
  static std::wstring long_form(std::string path) {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return L"\\\\?\\" + to_wide(path);
  }
  static void make(const std::string& folder) { CreateDirectoryW(long_form(folder).c_str(), nullptr); }
  static void remove(const std::string& path) {
    const std::wstring name = long_form(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(name.c_str());
      return;
    }
    WIN32_FIND_DATAW entry;
    const HANDLE h = FindFirstFileW((name + L"\\*").c_str(), &entry);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring child = entry.cFileName;
        if (child != L"." && child != L"..") remove(path + "\\" + to_utf8(child));
      } while (FindNextFileW(h, &entry));
      FindClose(h);
    }
    RemoveDirectoryW(name.c_str());
  }
#else
  static void make(const std::string& folder) { std::filesystem::create_directories(folder); }
  static void remove(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
#endif

  std::string top_;
  std::string root_;
};

}  // namespace tramberla::test
