/*
 * Checks TimerSet: late ticks that keep their schedule, a start that leaves a running timer alone,
 * a pause that keeps the rest of the period, the order of ticks due together, and names that map
 * back to ids.
 */
#include "base/timers.h"

#include <gtest/gtest.h>

#include <vector>

namespace tramberla {
namespace {

// Each take_due must move that timer's deadline on or clear it, or the loop would see the same
// deadline forever; the first deadline past end stops the loop without taking that tick.
std::vector<std::pair<int64_t, TimerId>> run_until(TimerSet& timers, int64_t end) {
  std::vector<std::pair<int64_t, TimerId>> ticks;
  while (auto deadline = timers.next_deadline()) {
    if (*deadline > end) break;
    ticks.emplace_back(*deadline, *timers.take_due(*deadline));
  }
  return ticks;
}

TEST(Timers, RunningTimerTicksEveryPeriodWithoutDrift) {
  TimerSet timers;
  timers.stop(TimerId::TmrSplash);
  timers.start(TimerId::TmrRicopri, 100);
  // A late delivery does not move the following deadlines.
  EXPECT_EQ(timers.take_due(1350), TimerId::TmrRicopri);
  // The numbers imply a 500 ms period: started at 100, the timer is due at 600; taken at 1350, the
  // next deadline is still 600 + 500 = 1100, then come 1600 and 2100.
  EXPECT_EQ(timers.next_deadline(), 1100);
  const auto ticks = run_until(timers, 2100);
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0].first, 1100);
  EXPECT_EQ(ticks[2].first, 2100);
}

TEST(Timers, StartingAStoppedTimerGivesAFullPeriodStartingARunningOneChangesNothing) {
  TimerSet timers;
  timers.start(TimerId::TmrTempo, 0);
  // Tempo's period is 1000 ms: a start at 700 would give 1700, so a deadline of 1000 shows the
  // second start was ignored.
  timers.start(TimerId::TmrTempo, 700);
  EXPECT_EQ(timers.next_deadline(), 1000);
  timers.stop(TimerId::TmrTempo);
  EXPECT_FALSE(timers.running(TimerId::TmrTempo));
  timers.start(TimerId::TmrTempo, 1500);
  EXPECT_EQ(timers.next_deadline(), 2500);
}

TEST(Timers, APausedTimerTicksWhatWasLeftOfItsPeriodAfterItResumes) {
  TimerSet timers;
  timers.start(TimerId::TmrTempo, 0);
  // Paused at 700 of a 1000 ms period, the timer is still owed 300 ms; it counts as running but
  // has no deadline.
  timers.pause(TimerId::TmrTempo, 700);
  EXPECT_TRUE(timers.running(TimerId::TmrTempo));
  EXPECT_EQ(timers.next_deadline(), std::nullopt);
  EXPECT_EQ(timers.take_due(50000), std::nullopt);
  timers.resume(TimerId::TmrTempo, 60000);
  EXPECT_EQ(timers.next_deadline(), 60300);
  // Stopped while paused, it starts afresh.
  timers.pause(TimerId::TmrTempo, 60100);
  timers.stop(TimerId::TmrTempo);
  timers.start(TimerId::TmrTempo, 61000);
  EXPECT_EQ(timers.next_deadline(), 62000);
}

TEST(Timers, TicksComeInTimeOrderOneAtATime) {
  TimerSet timers;
  timers.start(TimerId::TmrSplash, 0);
  timers.start(TimerId::TmrDistribuisci, 0);
  timers.start(TimerId::TmrTempo, 0);
  const auto ticks = run_until(timers, 3000);
  int64_t last = 0;
  for (const auto& [when, id] : ticks) {
    EXPECT_GE(when, last);
    last = when;
  }
  // At 3000 ms three timers fall due together: the order is fixed.
  ASSERT_GE(ticks.size(), 3u);
  EXPECT_EQ(ticks[ticks.size() - 3].second, TimerId::TmrSplash);
  EXPECT_EQ(ticks[ticks.size() - 2].second, TimerId::TmrDistribuisci);
  EXPECT_EQ(ticks[ticks.size() - 1].second, TimerId::TmrTempo);
}

TEST(Timers, NamesRoundTrip) {
  for (int i = 0; i < kTimerCount; ++i) {
    const auto id = static_cast<TimerId>(i);
    EXPECT_EQ(timer_by_name(timer_name(id)), id);
  }
  EXPECT_FALSE(timer_by_name("TmrNessuno"));
}

}  // namespace
}  // namespace tramberla
