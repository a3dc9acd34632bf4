// Caps the host loop's frame rate: Mesa under Xvfb and the offscreen driver have no vsync, so without this a
// windowed run would spin as fast as the CPU allows.
#pragma once

namespace engine {

/// Paces frames to a fixed rate on the monotonic clock. Owned by the host loop; call Wait() once per frame
/// after presenting.
class FrameLimiter {
 public:
  /// `framesPerSecond` <= 0 means no cap.
  explicit FrameLimiter(double framesPerSecond = 60.0);

  /// Sleeps until the next frame is due, then returns the seconds since the previous Wait() returned.
  double Wait();

  /// The pacing rule alone, for tests: given the current time, returns how long to sleep and moves the
  /// schedule on. Frames are due on a fixed grid, so short sleeps do not accumulate drift; after a stall
  /// longer than one frame the grid restarts from `now` instead of rushing to catch up.
  double NextDelay(double now);

  /// Changes the cap from the next frame on.
  void SetFramesPerSecond(double framesPerSecond);
  double FramesPerSecond() const { return fps_; }

 private:
  double fps_;
  double nextDue_ = -1.0;  // negative until the first frame
  double lastReturn_ = -1.0;
};

}  // namespace engine
