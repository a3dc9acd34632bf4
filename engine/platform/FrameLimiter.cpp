#include "engine/platform/FrameLimiter.h"

#include <chrono>
#include <thread>

#include "engine/platform/Clock.h"

namespace engine {

FrameLimiter::FrameLimiter(double framesPerSecond) : fps_(framesPerSecond) {}

void FrameLimiter::SetFramesPerSecond(double framesPerSecond) {
  fps_ = framesPerSecond;
  nextDue_ = -1.0;
}

double FrameLimiter::NextDelay(double now) {
  if (fps_ <= 0.0) return 0.0;
  double period = 1.0 / fps_;
  if (nextDue_ < 0.0 || now - nextDue_ > period) {
    // First frame, or we fell more than a frame behind: no sleep, and a new grid starts here.
    nextDue_ = now + period;
    return 0.0;
  }
  double delay = nextDue_ - now;
  nextDue_ += period;
  return delay > 0.0 ? delay : 0.0;
}

double FrameLimiter::Wait() {
  double delay = NextDelay(Clock::Now());
  if (delay > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
  double now = Clock::Now();
  double frame = lastReturn_ < 0.0 ? 0.0 : now - lastReturn_;
  lastReturn_ = now;
  return frame;
}

}  // namespace engine
