// This machine's data folders on a POSIX system.
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/data_folders.h"

#ifndef TRAMBERLA_INSTALL_DATA_PARENT
// Empty when the build defines no install data parent.
#define TRAMBERLA_INSTALL_DATA_PARENT ""
#endif

namespace tramberla {
namespace {

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives nullopt, and one set to nothing gives an empty string, so the two
  // cases stay apart.
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string program_dir() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so only the n bytes it reports are used; n <= 0 means no
  // path at all.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  const std::string exe(buf, static_cast<size_t>(n));
  const size_t slash = exe.find_last_of('/');
  // The trailing slash is kept: "/usr/games/tramberla" gives "/usr/games/".
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

// The account's home as the system keeps it (the password database, or
// whatever the name service reads instead).
std::optional<std::string> account_home() {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it has no suggestion, and 4096 bytes are used then.
  std::vector<char> buf(suggested > 0 ? static_cast<size_t>(suggested) : 4096);
  passwd entry;
  passwd* found = nullptr;
  for (;;) {
    const int err = ::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found);
    // The buffer doubles after each ERANGE (4096, 8192, ...) and stops growing once it reaches 1
    // MiB.
    if (err != ERANGE || buf.size() >= (size_t{1} << 20)) break;
    buf.resize(buf.size() * 2);
  }
  // found stays null when the account has no entry or the lookup failed.
  if (!found || !found->pw_dir) return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace

DataFolders this_machines_data_folders() {
  return data_folders_from({.xdg_data_home = env("XDG_DATA_HOME"),
                            .xdg_data_dirs = env("XDG_DATA_DIRS"),
                            .home = env("HOME"),
                            .account_home = account_home(),
                            .installed_data_parent = TRAMBERLA_INSTALL_DATA_PARENT,
                            .program_dir = program_dir()});
}

}  // namespace tramberla
