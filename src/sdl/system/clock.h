// Real time for the game: milliseconds since the clock was made, which the
// program does before it creates the window.
#pragma once

#include <cstdint>

#include "base/platform.h"

namespace tramberla::sdl {

class SdlClock : public Clock {
 public:
  SdlClock();
  int64_t now_ms() const override;
  TimeOfDay time_of_day() const override;
  uint64_t random_seed() const override;

 private:
  uint64_t start_ticks_;
};

}  // namespace tramberla::sdl
