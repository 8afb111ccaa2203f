#include "sdl/system/clock.h"

#include <SDL.h>

#include <ctime>

#include "sdl/system/system.h"

namespace tramberla::sdl {

SdlClock::SdlClock() : start_ticks_(SDL_GetTicks64()) {}

int64_t SdlClock::now_ms() const { return static_cast<int64_t>(SDL_GetTicks64() - start_ticks_); }

TimeOfDay SdlClock::time_of_day() const {
  const std::tm local = local_time(std::time(nullptr));
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

uint64_t SdlClock::random_seed() const {
  // Wall time changes between runs; the high-resolution counter separates
  // two runs started within the same second.
  return static_cast<uint64_t>(std::time(nullptr)) * 1000003u ^ SDL_GetPerformanceCounter();
}

}  // namespace tramberla::sdl
