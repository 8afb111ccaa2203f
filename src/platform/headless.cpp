#include "platform/headless.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fatal_error.h"

namespace tramberla {

TimeOfDay VirtualClock::time_of_day() const {
  const int64_t start = (start_.hour * 60LL + start_.minute) * 60LL + start_.second;
  const int64_t seconds = (start + now_ / 1000) % 86400;
  return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

void RecordingPlayer::set_file(int channel, const std::string& path) { files_.at(channel) = path; }

void RecordingPlayer::command(int channel, std::string_view command) { log_.emplace_back(channel, command); }

std::vector<std::pair<int, std::string>> RecordingPlayer::take_log() { return std::exchange(log_, {}); }

void FileCheckingPictures::load(const std::string& path) { check_picture_readable(path); }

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

std::optional<std::string> DirectoryProbe::stored_name(const std::string& path) const {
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

}  // namespace tramberla
