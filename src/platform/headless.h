// The platform without a screen or speakers: virtual time, a recording media
// player, pictures that need only to be readable files.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace tramberla {

class VirtualClock : public Clock {
 public:
  VirtualClock(uint64_t seed, TimeOfDay start) : seed_(seed), start_(start) {}
  int64_t now_ms() const override { return now_; }
  TimeOfDay time_of_day() const override;
  uint64_t random_seed() const override { return seed_; }
  void set_now(int64_t now) { now_ = now; }

 private:
  uint64_t seed_;
  TimeOfDay start_;
  int64_t now_ = 0;
};

class RecordingPlayer : public MediaPlayer {
 public:
  void set_file(int channel, const std::string& path) override;
  void command(int channel, std::string_view command) override;
  // Commands since the last call, in order.
  std::vector<std::pair<int, std::string>> take_log();
  const std::string& file(int channel) const { return files_.at(channel); }

 private:
  std::vector<std::string> files_ = std::vector<std::string>(53);
  std::vector<std::pair<int, std::string>> log_;
};

// FatalError naming the picture unless its file can be opened and read and
// is not empty: the file system's own reason comes before any decoding.
void check_picture_readable(const std::string& path);

// Only checks that the file can be read, so that a missing or unreadable
// picture stops the program exactly where the real one would.
class FileCheckingPictures : public PictureLoader {
 public:
  void load(const std::string& path) override;
};

// Looks the name up in its folder, so that the stored letter case is
// reported even on a file system that ignores case.
class DirectoryProbe : public FileProbe {
 public:
  std::optional<std::string> stored_name(const std::string& path) const override;
};

class FixedScreen : public Screen {
 public:
  explicit FixedScreen(PixelSize size) : size_(size) {}
  PixelSize size_px() const override { return size_; }

 private:
  PixelSize size_;
};

}  // namespace tramberla
