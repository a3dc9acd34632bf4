#include "engine/platform/Clock.h"

#include <chrono>

namespace engine {

double Clock::Now() {
  using namespace std::chrono;
  // steady_clock never jumps with the system time, so frame deltas stay positive.
  static const steady_clock::time_point origin = steady_clock::now();
  return duration<double>(steady_clock::now() - origin).count();
}

Clock::Clock() : _start(Now()) {}

double Clock::Elapsed() const { return Now() - _start; }

double Clock::Restart() {
  double now = Now();
  double elapsed = now - _start;
  _start = now;
  return elapsed;
}

}  // namespace engine
