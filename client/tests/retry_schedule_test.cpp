// The waits between tries of an unattended screen: their bounds, the back-off and the jitter.
#include "retry_schedule.h"

#include <gtest/gtest.h>

#include <set>

namespace client {
namespace {

using std::chrono::milliseconds;

// Inclusive range for one wait. In every row below, high is low times 1.25, for example 1600 and
// 2000.
struct Bounds {
  milliseconds low, high;
};

// The n-th wait lies within these bounds, whatever the jitter.
const Bounds kExpected[] = {{milliseconds(1000), milliseconds(1250)},
                            {milliseconds(1600), milliseconds(2000)},
                            {milliseconds(3200), milliseconds(4000)},
                            {milliseconds(4000), milliseconds(5000)},
                            {milliseconds(4000), milliseconds(5000)}};

TEST(RetryScheduleTest, StartsNearOneSecondAndBacksOffToFive) {
  // Each seed gives a fresh schedule with its own jitter, and its first five waits are matched in
  // order against the rows.
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    RetrySchedule schedule(seed);
    for (const Bounds& bounds : kExpected) {
      const milliseconds wait = schedule.NextWait();
      EXPECT_GE(wait, bounds.low) << "seed " << seed;
      EXPECT_LE(wait, bounds.high) << "seed " << seed;
    }
  }
}

TEST(RetryScheduleTest, KeepsTryingEveryFiveSecondsAtMostForEver) {
  RetrySchedule schedule(7);
  // ASSERT stops at the first wait out of range, and i names that wait.
  for (int i = 0; i < 100000; ++i) {
    const milliseconds wait = schedule.NextWait();
    ASSERT_GE(wait, milliseconds(1000)) << i;
    ASSERT_LE(wait, RetrySchedule::kLongest) << i;
  }
  // After 100000 waits the next one still lies in the top band, at or above 4000.
  EXPECT_GE(schedule.NextWait(), milliseconds(4000));
}

TEST(RetryScheduleTest, AnAnswerStartsTheBackOffAgain) {
  RetrySchedule schedule(3);
  // Six waits carry the schedule past the third row and into the capped band before Reset.
  for (int i = 0; i < 6; ++i) schedule.NextWait();
  schedule.Reset();
  EXPECT_LE(schedule.NextWait(), milliseconds(1250));
  EXPECT_GE(schedule.NextWait(), milliseconds(1600));
}

// Screens that lost one server together spread their tries.
TEST(RetryScheduleTest, ScreensStartedApartWaitDifferently) {
  std::set<long long> firsts;
  std::set<long long> longest;
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    RetrySchedule schedule(seed);
    firsts.insert(schedule.NextWait().count());
    // Skips waits two to six, so the set below collects each seed's seventh wait, which lies in
    // the capped band.
    for (int i = 0; i < 5; ++i) schedule.NextWait();
    longest.insert(schedule.NextWait().count());
  }
  // More than half of the 50 seeds must give distinct values, for the first wait and for the
  // capped one alike.
  EXPECT_GT(firsts.size(), 25u);
  EXPECT_GT(longest.size(), 25u);
}

}  // namespace
}  // namespace client
