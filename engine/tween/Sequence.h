// A timeline of tweens, pauses and actions, built by its caller and then played by a TweenManager.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

namespace detail {
struct SequenceState;
}

/// Items play one after another: each Append starts where the timeline ends so far, a Join starts with
/// the item appended before it. A tween moved into a sequence is driven by the sequence only: it starts
/// (reads its start value) when the play head reaches it, its delay is a pause before it, and its
/// OnComplete runs when the play head passes its end. Time left over in a frame when an item ends carries
/// into the next item. A tween that loops forever never lets the items after it begin.
///
/// When a restarting sequence loops, every started tween is put back to its start value (last item first)
/// and the items play again with the start values read the first time; a yo-yo loop plays the timeline
/// backwards, setting values but running no actions. Actions and item completions run again on each
/// forward loop. If any item's target dies, the whole sequence is killed without further actions.
///
/// A sequence with nothing to play for (empty, or only instant items) runs its instant items once and
/// completes on its first update, whatever its loops.
class Sequence {
 public:
  Sequence();
  Sequence(Sequence&&) noexcept;
  Sequence& operator=(Sequence&&) noexcept;
  ~Sequence();

  /// Adds `tween` at the end of the timeline. Throws std::invalid_argument for a moved-from tween.
  Sequence& Append(Tween tween) &;
  Sequence&& Append(Tween tween) && { return std::move(Append(std::move(tween))); }
  /// Adds `tween` to start together with the item appended last (at the start if there is none).
  Sequence& Join(Tween tween) &;
  Sequence&& Join(Tween tween) && { return std::move(Join(std::move(tween))); }
  /// Adds a pause. Throws std::invalid_argument for a negative or non-finite time.
  Sequence& AppendInterval(double seconds) &;
  Sequence&& AppendInterval(double seconds) && { return std::move(AppendInterval(seconds)); }
  /// Adds an action that runs when the play head reaches the end of the timeline so far.
  Sequence& AppendCallback(std::function<void()> action) &;
  Sequence&& AppendCallback(std::function<void()> action) && {
    return std::move(AppendCallback(std::move(action)));
  }
  /// `count` loops in all (1 plays once, -1 never ends). Same rules as Tween::SetLoops.
  Sequence& SetLoops(int count, LoopType type = LoopType::Restart) &;
  Sequence&& SetLoops(int count, LoopType type = LoopType::Restart) && {
    return std::move(SetLoops(count, type));
  }
  /// Called once when the last loop ends or the sequence is killed with completion; never when killed
  /// without completion or when a target dies.
  Sequence& OnComplete(std::function<void()> action) &;
  Sequence&& OnComplete(std::function<void()> action) && { return std::move(OnComplete(std::move(action))); }
  /// The target KillTarget matches this sequence by; its liveness is checked before every advance.
  Sequence& SetTarget(TweenTarget target) &;
  Sequence&& SetTarget(TweenTarget target) && { return std::move(SetTarget(std::move(target))); }

  /// Length of one loop of the timeline in seconds; infinite if it holds a tween that loops forever.
  double Duration() const;

 private:
  friend class TweenManager;
  detail::SequenceState& State();
  void Add(Tween& tween, bool join);
  std::unique_ptr<detail::SequenceState> state_;
};

}  // namespace engine
