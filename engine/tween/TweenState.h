// Private to engine/tween: one tween's settings and play head, shared by the manager and sequences.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTarget.h"

namespace engine::detail {

/// Frame times arrive as floats, whose rounding can leave a sum a hair short of a duration (three 0.1f
/// steps fall 7e-9 s short of 0.3f). Ends closer than this count as reached, so no extra frame is spent;
/// it is far below any frame time.
inline constexpr double kTimeEpsilon = 1e-5;

/// What a tween changes: reads the start value when the tween starts, then applies eased progress.
class TweenBody {
 public:
  virtual ~TweenBody() = default;
  /// Called once, when the tween's delay has passed.
  virtual void Start() = 0;
  /// `progress` is 0 at the start value and 1 at the end value; Back and Elastic curves overshoot.
  virtual void Apply(float progress) = 0;
};

/// Flags the manager keeps on everything it plays. They live on the heap with the state, so a callback
/// that adds tweens (and so moves the manager's slots) cannot leave a dangling reference to them.
struct PlayFlags {
  bool killed = false;  // finished or killed; swept after the update in progress
  bool busy = false;    // inside its own advance; a complete-kill from its callbacks cannot re-enter
  bool fresh = false;   // played under a clock and not advanced yet; `playedAt` holds the clock then
  double playedAt = 0;
};

struct TweenState {
  TweenTarget target;
  std::unique_ptr<TweenBody> body;
  double duration = 0;
  double delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = DefaultEase;
  std::function<void()> onComplete;

  double position = 0;  // seconds since play began, delay included
  bool started = false;
  PlayFlags flags;

  /// Loops never end and there is time to loop over. A tween of no duration ends when it starts, whatever
  /// its loops: endless loops of nothing would never let the frame go.
  bool Endless() const { return loops < 0 && duration > 0; }
  /// Delay plus every loop; infinite when endless.
  double TotalDuration() const;

  /// Moves the play head to `pos` (forwards or back), starting the tween (reading its start value) once
  /// the delay has passed, and applies the value there. Returns true when `pos` is at or past the end.
  /// Stops early if `abort` becomes true in the getter. Calls no completion action.
  bool GoTo(double pos, const bool& abort);
  /// Applies the end of the last loop, or of the current loop when endless; starts the tween first if it
  /// had not started. Used to kill with completion.
  void Finish(const bool& abort);
  /// Applies the start value again, if the tween has started (a restarting sequence rewinds its items).
  void Rewind();

 private:
  float FinalProgress() const;
};

}  // namespace engine::detail
