#include "engine/platform/FrameLimiter.h"

#include <chrono>
#include <thread>

#include "engine/platform/Clock.h"

namespace engine {

FrameLimiter::FrameLimiter(double framesPerSecond) : _fps(framesPerSecond) {}

void FrameLimiter::SetFramesPerSecond(double framesPerSecond) {
  _fps = framesPerSecond;
  _nextDue = -1.0;
}

double FrameLimiter::NextDelay(double now) {
  if (_fps <= 0.0) return 0.0;
  double period = 1.0 / _fps;
  if (_nextDue < 0.0 || now - _nextDue > period) {
    // First frame, or we fell more than a frame behind: no sleep, and a new grid starts here.
    _nextDue = now + period;
    return 0.0;
  }
  double delay = _nextDue - now;
  _nextDue += period;
  return delay > 0.0 ? delay : 0.0;
}

double FrameLimiter::Wait() {
  double delay = NextDelay(Clock::Now());
  if (delay > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
  double now = Clock::Now();
  double frame = _lastReturn < 0.0 ? 0.0 : now - _lastReturn;
  _lastReturn = now;
  return frame;
}

}  // namespace engine
