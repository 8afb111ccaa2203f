// The platform without a screen or speakers: virtual time, a recording media
// player and voice, pictures that need only to be readable files, a disk that can fail.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "platform/native.h"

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
  std::vector<std::string> files_ = std::vector<std::string>(kChannels);
  std::vector<std::pair<int, std::string>> log_;
};

// What was said, for tests to read as they read what sounded: "say TEXT"
// and "stop", in order.
class RecordingSpeech : public Speech {
 public:
  void say(std::string_view text) override { log_.push_back("say " + std::string(text)); }
  void stop() override { log_.push_back("stop"); }
  // Everything since the last call, in order.
  std::vector<std::string> take_log() { return std::exchange(log_, {}); }

 private:
  std::vector<std::string> log_;
};

// Only checks that the file can be read, so that a missing or unreadable
// picture stops the program exactly where the real one would.
class FileCheckingPictures : public PictureLoader {
 public:
  void load(const std::string& path) override;
};

// The real files, with a disk that can be made to fail one step of every
// atomic write with a given errno value (a failing Create step makes every
// folder unwritable too), and folder claims that can be made to find
// another copy there or no locks at all.
class FaultyFiles : public NativeFiles {
 public:
  void break_step(std::optional<WriteStep> step, int error = 0) {
    broken_step_ = step;
    error_ = error;
  }
  // What every claim finds from now on; nullopt: the system's own lock.
  void fake_claims(std::optional<FolderClaim> claim) { claim_ = claim; }
  // From now on a save could be made only under `folder` ("" for anywhere):
  // save_obstacle answers "accesso negato" for every other file.
  void writable_only_under(std::string folder) { writable_under_ = std::move(folder); }
  std::string save_obstacle(const std::string& path) const override;

 protected:
  int failure_at(WriteStep step) const override { return broken_step_ == step ? error_ : 0; }
  std::optional<FolderClaim> claim_failure() const override { return claim_; }

 private:
  std::optional<WriteStep> broken_step_;
  int error_ = 0;
  std::optional<FolderClaim> claim_;
  std::string writable_under_;
};

class FixedScreen : public Screen {
 public:
  explicit FixedScreen(PixelSize size) : size_(size) {}
  PixelSize size_px() const override { return size_; }

 private:
  PixelSize size_;
};

}  // namespace tramberla
