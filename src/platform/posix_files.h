// The data tree's files on a POSIX system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/platform.h"

namespace tramberla {

class PosixFiles : public Files {
 public:
  // Looks the name up in its folder, so that the stored letter case is
  // reported even on a file system that ignores case.
  std::optional<std::string> stored_name(const std::string& path) const override;
  std::string read_whole(const std::string& path) const override;
  void write_atomically(const std::string& path, std::string_view bytes) override;

 protected:
  // The error a step of the atomic write fails with before it is tried; 0
  // lets it run. Where a test platform breaks the disk.
  virtual int failure_at(WriteStep) const { return 0; }
};

// FatalError naming the picture unless its file can be opened and read and
// is not empty: the file system's own reason comes before any decoding.
void check_picture_readable(const std::string& path);

}  // namespace tramberla
