// This machine's data folders on a POSIX system.
#include <limits.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/data_folders.h"

#ifndef TRAMBERLA_INSTALL_DATA_PARENT
#define TRAMBERLA_INSTALL_DATA_PARENT ""
#endif

namespace tramberla {
namespace {

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string program_dir() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  const std::string exe(buf, static_cast<size_t>(n));
  const size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace

DataFolders this_machines_data_folders() {
  return data_folders_from({.xdg_data_home = env("XDG_DATA_HOME"),
                            .xdg_data_dirs = env("XDG_DATA_DIRS"),
                            .home = env("HOME"),
                            .installed_data_parent = TRAMBERLA_INSTALL_DATA_PARENT,
                            .program_dir = program_dir()});
}

}  // namespace tramberla
