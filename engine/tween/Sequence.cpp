/*
 * Builds the timeline that a TweenManager later plays. Adding an item fixes its start from one of
 * two running values, the end so far for appended items or the last start for joined ones, then
 * updates them. This keeps the items in order of start, which playback relies on to stop early.
 * Arguments are checked before the state is touched.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/tween/SequenceState.h"

namespace engine {

Sequence::Sequence() : state_(std::make_unique<detail::SequenceState>()) {}
// Defaulted here, where SequenceState is a complete type, because unique_ptr needs that to delete
// it.
Sequence::Sequence(Sequence&&) noexcept = default;
Sequence& Sequence::operator=(Sequence&&) noexcept = default;
Sequence::~Sequence() = default;

detail::SequenceState& Sequence::State() {
  // A moved-from sequence starts over empty rather than failing.
  if (!state_) state_ = std::make_unique<detail::SequenceState>();
  return *state_;
}

void Sequence::Add(Tween& tween, bool join) {
  if (!tween.IsValid())
    throw std::invalid_argument(std::string("sequence: ") + (join ? "Join" : "Append") +
                                " was given a tween that was moved from");
  detail::SequenceState& s = State();
  detail::SequenceItem item;
  // Read before the next line moves the state out of the tween.
  item.duration = tween.state_->TotalDuration();
  item.tween = std::move(tween.state_);
  if (join) {
    item.start = s.lastStart;
  } else {
    item.start = s.duration;
    s.lastStart = item.start;
  }
  // A joined tween may outlast the one it joins: a 2 s Append with a 3 s Join gives max(2, 0 + 3)
  // = 3, so the next Append starts at 3.
  s.duration = std::max(s.duration, item.start + item.duration);
  s.items.push_back(std::move(item));
}

Sequence& Sequence::Append(Tween tween) & {
  Add(tween, false);
  return *this;
}

Sequence& Sequence::Join(Tween tween) & {
  Add(tween, true);
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) & {
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument("sequence: interval must be a finite number of seconds >= 0, got " +
                                std::to_string(seconds));
  detail::SequenceState& s = State();
  detail::SequenceItem item;
  item.start = s.duration;
  item.duration = seconds;
  s.lastStart = item.start;
  s.duration += seconds;
  s.items.push_back(std::move(item));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) & {
  detail::SequenceState& s = State();
  detail::SequenceItem item;
  item.start = s.duration;
  item.callback = action ? std::move(action) : [] {};  // an empty action is still a point on the timeline
  // A Join after this starts at the action's moment, not with the tween before it.
  s.lastStart = item.start;
  s.items.push_back(std::move(item));
  return *this;
}

Sequence& Sequence::SetLoops(int count, LoopType type) & {
  if (count == 0 || count < -1)
    throw std::invalid_argument("sequence: loops must be -1 (endless) or at least 1, got " +
                                std::to_string(count));
  // State() must come first, since it creates the state that the next line uses directly.
  State().loops = count;
  state_->loopType = type;
  return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> action) & {
  State().onComplete = std::move(action);
  return *this;
}

Sequence& Sequence::SetTarget(TweenTarget target) & {
  State().target = std::move(target);
  return *this;
}

double Sequence::Duration() const { return state_ ? state_->duration : 0.0; }

}  // namespace engine
