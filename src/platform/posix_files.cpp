// The data tree's files on a POSIX system, and the program's standard
// streams and arguments there.
#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/fatal_error.h"

namespace tramberla {

std::optional<std::string> NativeFiles::stored_name(const std::string& path) const {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(d)) {
    const std::string stored = entry->d_name;
    if (stored == name) {
      found = stored;
      break;
    }
    if (!found && stored.size() == name.size() && strcasecmp(stored.c_str(), name.c_str()) == 0) {
      // Another letter case: a hit only on a file system that ignores case,
      // which the exact-name access below tells.
      if (::access(path.c_str(), F_OK) == 0) found = stored;
    }
  }
  ::closedir(d);
  return found;
}

std::string NativeFiles::read_whole(const std::string& path) const {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail_file("aprire", path, reason_for_errno(errno));
  std::string data;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      fail_file("leggere", path, reason_for_errno(err));
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

void NativeFiles::write_atomically(const std::string& path, std::string_view bytes) {
  // A step that a test platform makes fail sets errno as the system would.
  auto broken = [this](WriteStep step) {
    const int err = failure_at(step);
    if (err != 0) errno = err;
    return err != 0;
  };
  std::string temp = path + ".tmp-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = broken(WriteStep::Create) ? -1 : ::mkstemp(name.data());
  if (fd < 0) fail_file("scrivere", path, reason_for_errno(errno));
  temp.assign(name.data());
  auto give_up = [&](int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    fail_file("scrivere", path, reason_for_errno(err));
  };
  // mkstemp makes the file private; give it the usual permissions instead.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);

  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = broken(WriteStep::Write) ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) give_up(errno);
    done += static_cast<size_t>(n);
  }
  if (broken(WriteStep::Sync) || ::fsync(fd) != 0) give_up(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (broken(WriteStep::Close) || closed != 0) give_up(errno);
  if (broken(WriteStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) give_up(errno);
  // Make the rename itself durable.
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool NativeFiles::folder_writable(const std::string& folder) const {
  if (failure_at(WriteStep::Create) != 0) return false;
  std::string trial = folder + ".tramberla-XXXXXX";
  const int fd = ::mkstemp(trial.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(trial.c_str());
  return true;
}

void check_picture_readable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail_picture(path, reason_for_errno(errno));
  char byte;
  const ssize_t n = ::read(fd, &byte, 1);
  const int err = errno;
  ::close(fd);
  if (n < 0) fail_picture(path, reason_for_errno(err));
  if (n == 0) fail_picture(path, "il file è vuoto");
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  // The bytes as given: a POSIX program's arguments need no conversion.
  return std::vector<std::string>(argv + 1, argv + argc);
}

void use_binary_standard_streams() {}  // POSIX streams never translate bytes

}  // namespace tramberla
