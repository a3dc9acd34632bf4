/*
 * Plays a sequence by moving its play head to an absolute time. AdvanceTo turns that time into a
 * loop number and a position within the loop, plays out the loops in between, then moves inside
 * the current one. Forward passes complete items and run actions, while backward passes only set
 * tween values. The steps share a killed flag and stop once it is set.
 */
#include "engine/tween/SequenceState.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

// Endless loops over a zero-length timeline do not count, so that sequence can still complete; an
// item of infinite length makes even a single loop endless.
bool SequenceState::Endless() const { return (loops < 0 && duration > 0) || std::isinf(duration); }

bool SequenceState::Forward(double loopIndex) const {
  return loopType == LoopType::Restart || std::fmod(loopIndex, 2.0) < 1.0;
}

bool SequenceState::Alive(const SequenceItem& item) {
  if (item.tween->target.IsAlive()) return true;
  flags.killed = true;
  return false;
}

bool SequenceState::AdvanceTo(double pos) {
  position = pos;
  if (duration <= 0) {
    RunForward(0, false);
    return !flags.killed;
  }
  double k = 0, q = 0;
  bool finished = false;
  if (!Endless() && pos >= duration * loops - kTimeEpsilon) {
    k = loops - 1;
    q = Forward(k) ? duration : 0;
    finished = true;
  } else if (std::isinf(duration)) {
    q = pos;
  } else {
    // Snap to a loop boundary within the tolerance, as single tweens do.
    k = std::round(pos / duration);
    if (std::fabs(pos - k * duration) >= kTimeEpsilon) k = std::floor(pos / duration);
    // A snapped pos can lie just below the boundary, hence the clamp. In a yo-yo of length 2, pos
    // 2.5 gives k = 1 and q = 0.5, which the next line turns into 1.5.
    q = std::clamp(pos - k * duration, 0.0, duration);
    if (!Forward(k)) q = duration - q;  // a yo-yo loop going back runs from the end of the timeline
  }
  while (loop < k) {
    if (Forward(loop))
      RunForward(duration, false);
    else
      RunBackward(local, 0);
    if (flags.killed) return false;
    // Must precede BeginLoop, which takes the new loop's direction from it.
    loop += 1;
    BeginLoop();
    if (flags.killed) return false;
  }
  if (Forward(loop))
    RunForward(q, false);
  else
    RunBackward(local, q);
  if (flags.killed) return false;
  local = q;
  return finished;
}

void SequenceState::Finish() {
  if (duration <= 0) {
    RunForward(0, false);
  } else if (!Endless()) {
    AdvanceTo(duration * loops);
  } else if (Forward(loop)) {
    RunForward(duration, true);
  } else {
    RunBackward(local, 0);
  }
}

void SequenceState::RunForward(double to, bool finishing) {
  for (SequenceItem& item : items) {
    if (item.done) continue;
    if (!finishing && item.start > to + kTimeEpsilon) break;  // items are in order of start
    if (item.tween) {
      if (!Alive(item)) return;
      TweenState& tween = *item.tween;
      bool reached = true;
      if (finishing)
        tween.Finish(flags.killed);
      else
        reached = tween.GoTo(std::clamp(to - item.start, 0.0, item.duration), flags.killed);
      if (flags.killed) return;
      if (!reached) continue;
      // Marked before the callback, so a callback that throws is not run again in this loop.
      item.done = true;
      if (tween.onComplete) tween.onComplete();
    } else if (item.callback) {
      item.done = true;
      item.callback();
    } else {
      item.done = finishing || to >= item.start + item.duration - kTimeEpsilon;
    }
    if (flags.killed) return;
  }
}

void SequenceState::RunBackward(double from, double to) {
  // Last item first, so that where two items set the same value the earlier one has the last word.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    SequenceItem& item = *it;
    if (!item.tween || !item.tween->started) continue;
    // Skips items outside the stretch crossed: going from 4 to 3, an item over 0..2 is left alone
    // and one over 2..5 is set to its second 1.
    if (item.start > from + kTimeEpsilon || item.start + item.duration < to - kTimeEpsilon) continue;
    if (!Alive(item)) return;
    item.tween->GoTo(std::clamp(to - item.start, 0.0, item.duration), flags.killed);
    if (flags.killed) return;
  }
}

void SequenceState::BeginLoop() {
  for (SequenceItem& item : items) item.done = false;
  // A yo-yo needs no rewind, since each loop begins where the one before it ended.
  if (loopType == LoopType::Restart) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (!it->tween || !it->tween->started) continue;
      if (!Alive(*it)) return;
      it->tween->Rewind();
      if (flags.killed) return;
    }
  }
  local = Forward(loop) ? 0 : duration;
}

}  // namespace engine::detail
