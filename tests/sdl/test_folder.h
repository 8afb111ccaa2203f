// Folders and paths for the front end's tests on every system: SDL and the
// game take paths in UTF-8, which on Windows is not the code page that a
// narrow std::filesystem::path speaks.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace tramberla::sdl::test {

inline std::string utf8(const std::filesystem::path& path) {
  const std::u8string bytes = path.u8string();
  return std::string(bytes.begin(), bytes.end());
}

inline std::filesystem::path path_of(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A new empty folder among the system's temporary ones.
inline std::filesystem::path make_test_folder(const std::string& prefix) {
  std::random_device random;
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  for (;;) {
    const std::filesystem::path folder = temp / (prefix + std::to_string(random()));
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

}  // namespace tramberla::sdl::test
