// The window's nine periodic timers, kept as plain data over a millisecond
// clock so that the same code runs on real and on virtual time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tramberla {

enum class TimerId {
  TmrSplash,
  TmrDistribuisci,
  TmrTempo,
  TmrAspettaRicopri,
  TmrRicopri,
  TmrAspettaElimina,
  TmrElimina,
  TmrRetro,
  TmrEsci,
};
inline constexpr int kTimerCount = 9;

std::string_view timer_name(TimerId id);
std::optional<TimerId> timer_by_name(std::string_view name);

class TimerSet {
 public:
  TimerSet();

  // Starting a stopped timer gives it a full period from `now`; starting a
  // running one changes nothing.
  void start(TimerId id, int64_t now);
  void stop(TimerId id);
  bool running(TimerId id) const { return slots_[index(id)].running; }
  int period_ms(TimerId id) const { return slots_[index(id)].period; }

  // A paused timer keeps running but does not tick: what was left of its
  // period at `now` is left of it again when it resumes, so time spent
  // paused counts for nothing. Stopping it ends the pause too.
  void pause(TimerId id, int64_t now);
  void resume(TimerId id, int64_t now);
  bool paused(TimerId id) const { return slots_[index(id)].paused; }

  // The earliest deadline of a running timer, if any.
  std::optional<int64_t> next_deadline() const;

  // The timer whose tick is due at or before `now`, earliest deadline first
  // (ties in the order of the enumeration). Its next deadline moves on by
  // exactly one period, so a late tick never shifts the ones after it.
  std::optional<TimerId> take_due(int64_t now);

 private:
  struct Slot {
    int period = 0;
    bool running = false;
    bool paused = false;
    int64_t deadline = 0;  // while paused: the time that was left
  };
  static int index(TimerId id) { return static_cast<int>(id); }
  std::array<Slot, kTimerCount> slots_;
};

}  // namespace tramberla
