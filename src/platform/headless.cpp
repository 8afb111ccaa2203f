/*
 * Virtual time counts from the given start time and wraps past midnight. Media commands are
 * recorded until take_log hands them over and clears them. A save outside writable_only_under's
 * folder is refused with EACCES's reason before the native checks run.
 */
#include "platform/headless.h"

#include <cerrno>

#include "base/fatal_error.h"

namespace tramberla {

TimeOfDay VirtualClock::time_of_day() const {
  const int64_t start = (start_.hour * 60LL + start_.minute) * 60LL + start_.second;
  // For example, a start of 23:59:30 with now_ at 45000 ms gives 86415 s, which wraps to 00:00:15.
  const int64_t seconds = (start + now_ / 1000) % 86400;
  return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

void RecordingPlayer::set_file(int channel, const std::string& path) { files_.at(channel) = path; }

void RecordingPlayer::command(int channel, std::string_view command) { log_.emplace_back(channel, command); }

std::vector<std::pair<int, std::string>> RecordingPlayer::take_log() { return std::exchange(log_, {}); }

void FileCheckingPictures::load(const std::string& path) { check_picture_readable(path); }

std::string FaultyFiles::save_obstacle(const std::string& path) const {
  if (!writable_under_.empty() && !final_path(path).starts_with(writable_under_)) return reason_for_errno(EACCES);
  return NativeFiles::save_obstacle(path);
}

}  // namespace tramberla
