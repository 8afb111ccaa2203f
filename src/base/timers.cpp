/*
 * Gives each timer a name and a period in milliseconds, and keeps its state as a slot holding an
 * absolute deadline. Callers ask next_deadline when to wake next, then call take_due once for each
 * tick. Pausing turns the deadline into the time left, and resuming turns it back.
 */
#include "base/timers.h"

namespace tramberla {
namespace {

struct TimerSpec {
  std::string_view name;
  int period;
};

// This is indexed by the TimerId value, so its rows must stay in the enumeration's order.
constexpr std::array<TimerSpec, kTimerCount> kSpecs{{
    {"TmrSplash", 3000},
    {"TmrDistribuisci", 300},
    {"TmrTempo", 1000},
    {"TmrAspettaRicopri", 650},
    {"TmrRicopri", 500},
    {"TmrAspettaElimina", 750},
    {"TmrElimina", 500},
    {"TmrRetro", 1000},
    {"TmrEsci", 1500},
}};

}  // namespace

std::string_view timer_name(TimerId id) { return kSpecs[static_cast<int>(id)].name; }

std::optional<TimerId> timer_by_name(std::string_view name) {
  for (int i = 0; i < kTimerCount; ++i) {
    if (kSpecs[i].name == name) return static_cast<TimerId>(i);
  }
  return std::nullopt;
}

TimerSet::TimerSet() {
  for (int i = 0; i < kTimerCount; ++i) slots_[i].period = kSpecs[i].period;
}

void TimerSet::start(TimerId id, int64_t now) {
  Slot& slot = slots_[index(id)];
  if (slot.running) return;
  slot.running = true;
  slot.deadline = now + slot.period;
}

void TimerSet::stop(TimerId id) {
  Slot& slot = slots_[index(id)];
  slot.running = false;
  slot.paused = false;
}

void TimerSet::pause(TimerId id, int64_t now) {
  Slot& slot = slots_[index(id)];
  if (!slot.running || slot.paused) return;
  slot.paused = true;
  // The deadline now holds the time left: a deadline of 5000 paused at 4200 keeps 800, and
  // resuming at 9000 gives 9800.
  slot.deadline -= now;
}

void TimerSet::resume(TimerId id, int64_t now) {
  Slot& slot = slots_[index(id)];
  if (!slot.paused) return;
  slot.paused = false;
  slot.deadline += now;
}

std::optional<int64_t> TimerSet::next_deadline() const {
  std::optional<int64_t> best;
  for (const Slot& slot : slots_) {
    // Paused slots are skipped because their deadline holds a remaining time, not a moment.
    if (slot.running && !slot.paused && (!best || slot.deadline < *best)) best = slot.deadline;
  }
  return best;
}

std::optional<TimerId> TimerSet::take_due(int64_t now) {
  int best = -1;
  for (int i = 0; i < kTimerCount; ++i) {
    const Slot& slot = slots_[i];
    // The strict comparison keeps the lower index on equal deadlines.
    if (slot.running && !slot.paused && slot.deadline <= now && (best < 0 || slot.deadline < slots_[best].deadline)) {
      best = i;
    }
  }
  if (best < 0) return std::nullopt;
  // With a period of 1000, a deadline of 3000 and now at 3400, the next deadline is 4000, not
  // 4400.
  slots_[best].deadline += slots_[best].period;
  return static_cast<TimerId>(best);
}

}  // namespace tramberla
