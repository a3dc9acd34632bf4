// Private to engine/tween: a sequence's timeline and play head.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/LoopType.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/TweenTarget.h"

namespace engine::detail {

struct SequenceItem {
  double start = 0;
  double duration = 0;                // infinite for a tween that loops forever
  std::unique_ptr<TweenState> tween;  // set for tweens
  std::function<void()> callback;     // set for actions; neither for pauses
  bool done = false;                  // passed its end in the current forward loop
};

struct SequenceState {
  TweenTarget target;
  std::vector<SequenceItem> items;  // in order of start, since Join shares the start of the item before
  double duration = 0;              // end of the timeline
  double lastStart = 0;             // where a Join starts
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;

  double position = 0;  // seconds since play began
  double loop = 0;      // current loop
  double local = 0;     // play head within the current loop
  PlayFlags flags;

  /// Advances the play head to `pos`, running every item it passes, in timeline order, loop by loop.
  /// Returns true when the last loop has ended. Stops as soon as `flags.killed` is set, by an item's
  /// callback or because an item's target died.
  bool AdvanceTo(double pos);
  /// Plays out the rest of the sequence at once (for a kill with completion): every remaining loop when
  /// the loops are finite, the current loop when endless. Stops like AdvanceTo.
  void Finish();

 private:
  bool Endless() const;
  bool Forward(double loopIndex) const;
  void RunForward(double to, bool finishing);
  void RunBackward(double from, double to);
  void BeginLoop();
  bool Alive(const SequenceItem& item);
};

}  // namespace engine::detail
