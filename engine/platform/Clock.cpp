#include "engine/platform/Clock.h"

#include <chrono>

namespace engine {

double Clock::Now() {
  using namespace std::chrono;
  // steady_clock never jumps with the system time, so frame deltas stay positive.
  static const steady_clock::time_point origin = steady_clock::now();
  return duration<double>(steady_clock::now() - origin).count();
}

Clock::Clock() : start_(Now()) {}

double Clock::Elapsed() const { return Now() - start_; }

double Clock::Restart() {
  double now = Now();
  double elapsed = now - start_;
  start_ = now;
  return elapsed;
}

}  // namespace engine
