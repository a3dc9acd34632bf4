#include "engine/platform/FrameLimiter.h"

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"

namespace engine {
namespace {

TEST(FrameLimiter, FramesFollowAFixedGridWithoutDrift) {
  FrameLimiter limiter(50);                         // 20 ms frames
  EXPECT_DOUBLE_EQ(limiter.NextDelay(1.000), 0.0);  // the first frame starts the grid
  // Frames that took 5 ms and 12 ms wait for the rest of their 20 ms slot.
  EXPECT_NEAR(limiter.NextDelay(1.005), 0.015, 1e-9);
  EXPECT_NEAR(limiter.NextDelay(1.032), 0.008, 1e-9);
  // A frame a little late (grid at 1.060) does not sleep, and the next one still aims at the grid.
  EXPECT_DOUBLE_EQ(limiter.NextDelay(1.065), 0.0);
  EXPECT_NEAR(limiter.NextDelay(1.070), 0.010, 1e-9);
}

TEST(FrameLimiter, AStallRestartsTheGridInsteadOfRushing) {
  FrameLimiter limiter(50);
  limiter.NextDelay(0.0);
  limiter.NextDelay(0.0);  // next due at 0.040
  // Half a second lost: no burst of zero-delay frames afterwards.
  EXPECT_DOUBLE_EQ(limiter.NextDelay(0.5), 0.0);
  EXPECT_NEAR(limiter.NextDelay(0.505), 0.015, 1e-9);
}

TEST(FrameLimiter, NoCapAndRealWaiting) {
  FrameLimiter uncapped(0);
  EXPECT_DOUBLE_EQ(uncapped.NextDelay(3.0), 0.0);
  EXPECT_DOUBLE_EQ(uncapped.NextDelay(3.0), 0.0);

  FrameLimiter limiter(200);
  Clock clock;
  for (int i = 0; i < 11; ++i) limiter.Wait();
  // Ten full 5 ms slots after the first frame; allow a generous margin for a busy machine.
  EXPECT_GE(clock.Elapsed(), 0.045);
  EXPECT_LT(clock.Elapsed(), 0.5);
}

TEST(Clock, IsMonotonicAndRestarts) {
  Clock clock;
  double a = Clock::Now();
  double b = Clock::Now();
  EXPECT_GE(b, a);
  EXPECT_GE(clock.Elapsed(), 0.0);
  double first = clock.Restart();
  EXPECT_GE(first, 0.0);
  EXPECT_LE(clock.Elapsed(), first + 1.0);
}

}  // namespace
}  // namespace engine
