#include "engine/platform/FrameLimiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

// The windowed host steps the game by what Wait returns: the first frame has no time, and every later one the
// wall time since the previous Wait returned, the frame's work and sleep together, so no time is
// lost or counted twice.
TEST(FrameLimiter, WaitReturnsTheWallTimeOfEachFrame) {
  FrameLimiter limiter(50);  // 20 ms frames
  EXPECT_EQ(limiter.Wait(), 0.0);
  Clock clock;
  double sum = 0;
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the frame's work
    sum += limiter.Wait();
  }
  double elapsed = clock.Elapsed();
  // Each frame ends on its slot of the grid or later: five whole slots, not the sleeps alone (some 75 ms).
  EXPECT_GE(sum, 0.100 - 0.002);
  // And no more than the wall time that passed (a busy machine may add a little before the clock started).
  EXPECT_LE(sum, elapsed + 0.010);
}

TEST(FrameLimiter, ANewRateStartsItsOwnGridAtTheNextFrame) {
  FrameLimiter limiter(2);
  limiter.NextDelay(0.0);  // next due at 0.5
  limiter.SetFramesPerSecond(100);
  EXPECT_DOUBLE_EQ(limiter.NextDelay(0.01), 0.0) << "still waiting for the old rate's frame";
  EXPECT_NEAR(limiter.NextDelay(0.015), 0.005, 1e-9);
  EXPECT_EQ(limiter.FramesPerSecond(), 100);
}

TEST(Clock, RestartReturnsTheTimeSinceTheLastRestart) {
  Clock clock;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  double first = clock.Restart();
  EXPECT_GE(first, 0.020);
  EXPECT_LT(clock.Elapsed(), first) << "Restart did not start counting again";
  double second = clock.Restart();
  EXPECT_GE(second, 0.0);
  EXPECT_LT(second, first) << "counted from construction, not from the last Restart";
}

}  // namespace
}  // namespace engine
