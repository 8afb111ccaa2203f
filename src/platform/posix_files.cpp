// The data tree's files on a POSIX system, and the program's standard
// streams and arguments there.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/fatal_error.h"
#include "platform/native.h"

namespace tramberla {

struct NativeFiles::Claims {
  struct Held {
    int fd;
    dev_t device;
    ino_t inode;
  };
  std::vector<Held> held;
  ~Claims() {
    for (const Held& h : held) ::close(h.fd);
  }
  bool holds(const struct stat& st) const {
    for (const Held& h : held) {
      if (h.device == st.st_dev && h.inode == st.st_ino) return true;
    }
    return false;
  }
};

namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder as the system calls take it: "" is the working folder.
const char* folder_arg(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

// The target of a link, however long; nullopt with errno set.
std::optional<std::string> read_link(const std::string& link) {
  std::vector<char> buf(256);
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
    if (n < 0) return std::nullopt;
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

// The path with its folder written plainly, without the "." and ".." and
// links that a chain of relative links gathers (the folder is what reports
// name); as it is when the folder cannot be found.
std::string plain_folder(const std::string& path) {
  const std::string folder = folder_of(path);
  char* resolved = ::realpath(folder_arg(folder), nullptr);
  if (!resolved) return path;
  std::string plain = resolved;
  ::free(resolved);
  if (plain.back() != '/') plain += '/';
  return plain + path.substr(folder.size());
}

// Where a save of `path` goes: along its chain of symbolic links to the
// file they end at, so that a linked leaderboard keeps being the one its
// link leads to. Only links made by this player or by the administrator
// are followed: one that another user put into a folder they may write
// into could lead this player's save onto any file of theirs, so such a
// link is replaced like a file (as the kernel's protected_symlinks guards
// shared folders). nullopt with errno ELOOP for a chain that never ends.
std::optional<std::string> save_target(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= 40; ++hops) {  // the kernel's own limit
    struct stat st;
    const bool followed = hops > 0;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || (st.st_uid != ::geteuid() && st.st_uid != 0)) {
      return followed ? plain_folder(current) : current;
    }
    const std::optional<std::string> target = read_link(current);
    if (!target || target->empty()) return followed ? plain_folder(current) : current;
    current = (*target)[0] == '/' ? *target : folder_of(current) + *target;
  }
  errno = ELOOP;
  return std::nullopt;
}

// Gives the new file the old one's owner, group and permissions: a file
// shared with a group stays shared, a private one stays private. Changing
// the owner is the administrator's right; another player keeps what the
// system lets them keep (the group, when they belong to it, and the
// permissions) and the save goes on. Owner first: a change of owner clears
// the set-id bits that the permissions then restore. 0, or the errno value
// of a failure that is the disk's and not a right's.
int keep_owner_and_permissions(int fd, const struct stat& old) {
  struct stat now;
  if (::fstat(fd, &now) != 0) return errno;
  auto refused = [](int err) { return err == EPERM || err == EINVAL; };
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (!refused(errno)) return errno;
    if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && !refused(errno)) {
      return errno;
    }
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0 && !refused(errno)) return errno;
  return 0;
}

// A name that mkstemp made out of `prefix` ("XXXXXX" replaced by six
// letters or digits).
bool made_by_mkstemp(const char* name, const std::string& prefix) {
  if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return false;
  const char* suffix = name + prefix.size();
  if (std::strlen(suffix) != 6) return false;
  for (const char* c = suffix; *c; ++c) {
    const bool alnum = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
    if (!alnum) return false;
  }
  return true;
}

constexpr const char* kTrialPrefix = ".tramberla-";

}  // namespace

NativeFiles::NativeFiles() = default;
NativeFiles::~NativeFiles() = default;
void NativeFiles::release_folders() { claims_.reset(); }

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
  // Looked at before it is opened: opening a device may already do
  // something, and a pipe would wait for a writer.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) fail_file("aprire", path, reason_for_errno(errno));
  auto refuse = [&path](const struct stat& s) {
    if (S_ISDIR(s.st_mode)) fail_file("leggere", path, reason_for_errno(EISDIR));
    if (!S_ISREG(s.st_mode)) fail_file("leggere", path, kNotARegularFile);
    if (static_cast<unsigned long long>(s.st_size) > kMaxFileBytes) fail_file("leggere", path, kTooBigToRead);
  };
  refuse(st);
  // It may have been swapped for something else meanwhile: opened without
  // waiting, and what was opened is what counts.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) fail_file("aprire", path, reason_for_errno(errno));
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    fail_file("leggere", path, reason_for_errno(err));
  }
  try {
    refuse(st);
  } catch (...) {
    ::close(fd);
    throw;
  }
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      fail_file("leggere", path, reason_for_errno(err));
    }
    if (n == 0) break;
    if (data.size() + static_cast<size_t>(n) > kMaxFileBytes) {  // it grew while being read
      ::close(fd);
      fail_file("leggere", path, kTooBigToRead);
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

// A file with other hard links is replaced like any other: its other names
// keep the old contents. Writing it in place instead would keep the links
// together, but a crash or a full disk midway would leave half a file under
// every name; the atomic rename never does.
void NativeFiles::write_atomically(const std::string& path, std::string_view bytes) {
  // A step that a test platform makes fail sets errno as the system would.
  auto broken = [this](WriteStep step) {
    const int err = failure_at(step);
    if (err != 0) errno = err;
    return err != 0;
  };
  if (bytes.size() > kMaxFileBytes) fail_file("scrivere", path, kTooBigToWrite);
  const std::optional<std::string> followed = save_target(path);
  if (!followed) fail_file("scrivere", path, reason_for_errno(errno));
  const std::string& target = *followed;
  struct stat old;
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  // Beside the file itself, so that the rename stays on its file system.
  std::string temp = target + ".tmp-XXXXXX";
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
  if (replacing) {
    if (const int err = keep_owner_and_permissions(fd, old)) give_up(err);
  } else {
    // mkstemp makes the file private; a new file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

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
  if (broken(WriteStep::Rename) || ::rename(temp.c_str(), target.c_str()) != 0) give_up(errno);
  // Make the rename itself durable.
  const int dfd = ::open(folder_arg(folder_of(target)), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool NativeFiles::folder_writable(const std::string& folder) const {
  if (failure_at(WriteStep::Create) != 0) return false;
  std::string trial = folder + kTrialPrefix + "XXXXXX";
  const int fd = ::mkstemp(trial.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(trial.c_str());
  return true;
}

std::string NativeFiles::save_obstacle(const std::string& path) const {
  if (const int injected = failure_at(WriteStep::Create)) return reason_for_errno(injected);
  const std::optional<std::string> followed = save_target(path);
  if (!followed) return reason_for_errno(errno);
  const std::string& target = *followed;
  const std::string folder = folder_of(target);
  std::string trial = folder + kTrialPrefix + "XXXXXX";
  const int fd = ::mkstemp(trial.data());
  if (fd < 0) return reason_for_errno(errno);
  ::close(fd);
  ::unlink(trial.c_str());
  // The folder takes new files. The file's own permission bits do not stop
  // the save (the rename asks only the folder, and the new file keeps
  // them), but an immutable or append-only file refuses to be replaced,
  // and so does another user's file in a folder with the sticky bit.
  struct stat st, in;
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != EACCES) return reason_for_errno(errno);
  const uid_t me = ::geteuid();
  if (me != 0 && st.st_uid != me && ::stat(folder_arg(folder), &in) == 0 && (in.st_mode & S_ISVTX) && in.st_uid != me) {
    return reason_for_errno(EPERM);
  }
  return {};
}

std::string NativeFiles::final_path(const std::string& path) const { return save_target(path).value_or(path); }

// A lock on the folder itself leaves nothing behind, and the system lets
// go of it when the program ends however it ends. A file system without
// such locks (some network ones) leaves the run unguarded rather than
// unplayable.
FolderClaim NativeFiles::claim_folder(const std::string& folder) {
  if (const std::optional<FolderClaim> injected = claim_failure()) return *injected;
  const int fd = ::open(folder_arg(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FolderClaim::Unguarded;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return FolderClaim::Unguarded;
  }
  // Another lock of this process's own would stand in its way.
  if (claims_ && claims_->holds(st)) {
    ::close(fd);
    return FolderClaim::Ours;
  }
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? FolderClaim::Another : FolderClaim::Unguarded;
  }
  if (!claims_) claims_ = std::make_unique<Claims>();
  claims_->held.push_back({fd, st.st_dev, st.st_ino});
  return FolderClaim::Ours;
}

void NativeFiles::remove_stale_temporaries(const std::string& path) {
  if (!claims_) return;
  const std::string target = final_path(path);
  const std::string folder = folder_of(target);
  const std::string temp_prefix = target.substr(folder.size()) + ".tmp-";
  // Everything through this one opening, so that the folder checked is the
  // folder cleaned.
  const int dfd = ::open(folder_arg(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  struct stat st;
  DIR* d = ::fstat(dfd, &st) == 0 && claims_->holds(st) ? ::fdopendir(dfd) : nullptr;
  if (!d) {
    ::close(dfd);
    return;
  }
  while (const dirent* entry = ::readdir(d)) {
    if (!made_by_mkstemp(entry->d_name, temp_prefix) && !made_by_mkstemp(entry->d_name, kTrialPrefix)) continue;
    struct stat found;
    if (::fstatat(dfd, entry->d_name, &found, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(found.st_mode)) {
      ::unlinkat(dfd, entry->d_name, 0);
    }
  }
  ::closedir(d);  // closes dfd too
}

void check_picture_readable(const std::string& path) {
  // Neither a pipe that would wait for a writer nor a device.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) fail_picture(path, reason_for_errno(errno));
  if (S_ISDIR(st.st_mode)) fail_picture(path, reason_for_errno(EISDIR));
  if (!S_ISREG(st.st_mode)) fail_picture(path, kNotARegularFile);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) fail_picture(path, reason_for_errno(errno));
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fail_picture(path, kNotARegularFile);
  }
  char byte;
  const ssize_t n = ::read(fd, &byte, 1);
  const int err = errno;
  ::close(fd);
  if (n < 0) fail_picture(path, reason_for_errno(err));
  if (n == 0) fail_picture(path, "il file è vuoto");
}

std::string system_file_name(const std::string& path) { return path; }

std::vector<std::string> program_arguments(int argc, char** argv) {
  // The bytes as given: a POSIX program's arguments need no conversion.
  return std::vector<std::string>(argv + 1, argv + argc);
}

void use_binary_standard_streams() {}  // POSIX streams never translate bytes

}  // namespace tramberla
