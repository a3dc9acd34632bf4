// Monotonic wall-clock seconds for the host loop: frame timing and benchmarks, never game time.
#pragma once

namespace engine {

/// A stopwatch on the monotonic clock. Cheap to copy; not thread-bound.
class Clock {
 public:
  /// Starts the stopwatch at construction.
  Clock();
  /// Seconds on the monotonic clock since an arbitrary fixed origin (the first call in the process).
  static double Now();
  /// Seconds since construction or the last Restart().
  double Elapsed() const;
  /// Returns the elapsed seconds and starts counting again from now.
  double Restart();

 private:
  double start_;
};

}  // namespace engine
