// Plays tweens and sequences on game time and lets callers stop them through checked handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

namespace detail {
struct TweenState;
struct SequenceState;
struct PlayFlags;
}  // namespace detail

/// Owns every playing tween and sequence. The frame calls Update once with the frame's game time (already
/// scaled, so time scale 0 passes 0 and nothing moves); everything advances in the order it was played, so
/// of two tweens on one value the later one has the last word.
///
/// Re-entrancy: getters, setters and actions run inside Update (or a kill with completion) and may call
/// Play, Kill, KillTarget and IsActive freely. A tween or sequence played from inside Update is not
/// advanced by that Update: it starts on the next one (so a chain started from an OnComplete begins with
/// the next frame's time, and the rest of this frame's time is not carried into it). Killed entries stay
/// in memory until the outermost call returns, so nothing is freed under a running callback. Calling
/// Update from inside Update does nothing. Main thread only, like everything the frame drives.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The game time, for a manager driven by a frame loop. With a clock, an entry played between two Updates
  /// is advanced on the first of them only by the time since it was played, not by the whole dt: a tween
  /// played from a frame's callbacks, after that frame's time has passed, starts with the frame's tween
  /// stage instead of being credited the frame. Without one, the first Update advances it by its dt.
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

  /// Takes `tween` and plays it from the next Update. A moved-from tween gives a handle that is never active.
  TweenHandle Play(Tween tween);
  /// Takes `sequence` and plays it from the next Update.
  SequenceHandle Play(Sequence sequence);

  /// Advances everything by `dt` seconds of game time. A dt of 0 or less (or NaN) changes nothing: no value
  /// is set, nothing starts and nothing completes. Entries whose target is no longer alive are dropped first,
  /// without setting a value or running an action. Finished entries run their OnComplete and are dropped.
  void Update(double dt);

  /// Stops a tween. Without `complete` it stays where it is and nothing more is called. With `complete` it
  /// first jumps to its end (see Tween::OnComplete) unless its target is dead or it is the one whose
  /// setter is calling. A stale handle does nothing.
  void Kill(TweenHandle handle, bool complete = false);
  /// Stops a sequence the same way. With `complete` the rest of it plays out at once, in order, item
  /// completions and actions included (every remaining loop if finite, the current one if endless), then
  /// its OnComplete runs.
  void Kill(SequenceHandle handle, bool complete = false);
  /// Stops every playing tween and sequence whose target key is `key` (0 matches nothing). Tweens inside a
  /// sequence belong to the sequence and are matched only through the sequence's own target.
  void KillTarget(std::uint64_t key, bool complete = false);
  /// Stops everything without completing (for tearing a level down).
  void KillAll();

  /// True while the tween plays or waits out its delay; false once it finished, was killed or
  /// the handle is stale.
  bool IsActive(TweenHandle handle) const;
  bool IsActive(SequenceHandle handle) const;

  /// Tweens and sequences still playing (items inside sequences not counted).
  std::size_t ActiveCount() const;

 private:
  struct Slot {
    std::uint32_t generation = 1;
    std::unique_ptr<detail::TweenState> tween;
    std::unique_ptr<detail::SequenceState> sequence;
  };

  std::uint32_t Allocate();
  detail::TweenState* Find(TweenHandle handle) const;
  detail::SequenceState* Find(SequenceHandle handle) const;
  void Stamp(detail::PlayFlags& flags) const;
  double Elapsed(detail::PlayFlags& flags, double dt) const;
  void Advance(detail::TweenState& tween, double dt);
  void Advance(detail::SequenceState& sequence, double dt);
  void KillSlot(std::uint32_t index, bool complete);
  void Sweep();

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> order_;  // playing slots, in the order they were played
  std::function<double()> clock_;
  int depth_ = 0;  // calls in progress that run callbacks; sweep only at 0
  bool updating_ = false;
};

}  // namespace engine
