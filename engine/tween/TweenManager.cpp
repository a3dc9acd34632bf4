#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/SequenceState.h"
#include "engine/tween/TweenState.h"

namespace engine {
namespace {

// Marks the entry finished, then runs its action. The action is moved out first: once marked, a sweep
// (after the outermost call) may free the state, and the action must not be freed while it runs.
template <class State>
void Complete(State& state) {
  state.flags.killed = true;
  auto action = std::move(state.onComplete);
  if (action) action();
}

// Counts nested calls that run callbacks, so the sweep waits for the outermost one.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

std::uint32_t TweenManager::Allocate() {
  if (!free_.empty()) {
    std::uint32_t index = free_.back();
    free_.pop_back();
    return index;
  }
  slots_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

TweenHandle TweenManager::Play(Tween tween) {
  if (!tween.IsValid()) return {};
  std::uint32_t index = Allocate();
  slots_[index].tween = std::move(tween.state_);
  Stamp(slots_[index].tween->flags);
  order_.push_back(index);
  return {index, slots_[index].generation};
}

SequenceHandle TweenManager::Play(Sequence sequence) {
  std::uint32_t index = Allocate();
  slots_[index].sequence =
      sequence.state_ ? std::move(sequence.state_) : std::make_unique<detail::SequenceState>();
  Stamp(slots_[index].sequence->flags);
  order_.push_back(index);
  return {index, slots_[index].generation};
}

detail::TweenState* TweenManager::Find(TweenHandle handle) const {
  if (handle.index >= slots_.size() || slots_[handle.index].generation != handle.generation) return nullptr;
  return slots_[handle.index].tween.get();
}

detail::SequenceState* TweenManager::Find(SequenceHandle handle) const {
  if (handle.index >= slots_.size() || slots_[handle.index].generation != handle.generation) return nullptr;
  return slots_[handle.index].sequence.get();
}

void TweenManager::Update(double dt) {
  if (!(dt > 0) || updating_) return;
  DepthGuard guard(depth_);
  updating_ = true;
  // Entries played during this loop land beyond `count` and wait for the next Update.
  std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Slots may move while callbacks play new entries; the states themselves stay put on the heap.
    const Slot& slot = slots_[order_[i]];
    if (detail::TweenState* tween = slot.tween.get())
      Advance(*tween, dt);
    else if (detail::SequenceState* sequence = slot.sequence.get())
      Advance(*sequence, dt);
  }
  updating_ = false;
  if (depth_ == 1) Sweep();
}

void TweenManager::Stamp(detail::PlayFlags& flags) const {
  if (!clock_) return;
  flags.fresh = true;
  flags.playedAt = clock_();
}

double TweenManager::Elapsed(detail::PlayFlags& flags, double dt) const {
  if (!flags.fresh) return dt;
  flags.fresh = false;
  double since = clock_() - flags.playedAt;
  // Played before this update's time began (between frames): the whole dt, without rounding drift.
  if (since > dt - detail::kTimeEpsilon) return dt;
  return std::max(since, 0.0);
}

void TweenManager::Advance(detail::TweenState& tween, double dt) {
  if (tween.flags.killed) return;
  if (!tween.target.IsAlive()) {
    tween.flags.killed = true;
    return;
  }
  tween.flags.busy = true;
  bool done = tween.GoTo(tween.position + Elapsed(tween.flags, dt), tween.flags.killed);
  tween.flags.busy = false;
  if (done && !tween.flags.killed) Complete(tween);
}

void TweenManager::Advance(detail::SequenceState& sequence, double dt) {
  if (sequence.flags.killed) return;
  if (!sequence.target.IsAlive()) {
    sequence.flags.killed = true;
    return;
  }
  sequence.flags.busy = true;
  bool done = sequence.AdvanceTo(sequence.position + Elapsed(sequence.flags, dt));
  sequence.flags.busy = false;
  if (done && !sequence.flags.killed) Complete(sequence);
}

void TweenManager::Kill(TweenHandle handle, bool complete) {
  if (Find(handle)) KillSlot(handle.index, complete);
}

void TweenManager::Kill(SequenceHandle handle, bool complete) {
  if (Find(handle)) KillSlot(handle.index, complete);
}

void TweenManager::KillSlot(std::uint32_t index, bool complete) {
  DepthGuard guard(depth_);
  // Raw state pointers: completing runs callbacks that may play new entries and move the slots.
  detail::TweenState* tween = slots_[index].tween.get();
  detail::SequenceState* sequence = slots_[index].sequence.get();
  detail::PlayFlags& flags = tween ? tween->flags : sequence->flags;
  if (!flags.killed) {
    bool alive = tween ? tween->target.IsAlive() : sequence->target.IsAlive();
    // A setter or action of the entry itself cannot re-enter its own advance: that just stops it.
    if (!complete || flags.busy || !alive) {
      flags.killed = true;
    } else {
      flags.busy = true;
      if (tween)
        tween->Finish(tween->flags.killed);
      else
        sequence->Finish();
      flags.busy = false;
      if (!flags.killed) {
        if (tween)
          Complete(*tween);
        else
          Complete(*sequence);
      }
    }
  }
  if (depth_ == 1) Sweep();
}

void TweenManager::KillTarget(std::uint64_t key, bool complete) {
  if (key == 0) return;
  DepthGuard guard(depth_);
  std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t index = order_[i];
    const Slot& slot = slots_[index];
    const TweenTarget& target = slot.tween ? slot.tween->target : slot.sequence->target;
    bool killed = slot.tween ? slot.tween->flags.killed : slot.sequence->flags.killed;
    if (!killed && target.key == key) KillSlot(index, complete);
  }
  if (depth_ == 1) Sweep();
}

void TweenManager::KillAll() {
  for (std::uint32_t index : order_) {
    Slot& slot = slots_[index];
    (slot.tween ? slot.tween->flags : slot.sequence->flags).killed = true;
  }
  if (depth_ == 0) Sweep();
}

bool TweenManager::IsActive(TweenHandle handle) const {
  const detail::TweenState* tween = Find(handle);
  return tween && !tween->flags.killed;
}

bool TweenManager::IsActive(SequenceHandle handle) const {
  const detail::SequenceState* sequence = Find(handle);
  return sequence && !sequence->flags.killed;
}

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(order_.begin(), order_.end(), [&](std::uint32_t index) {
    const Slot& slot = slots_[index];
    return !(slot.tween ? slot.tween->flags.killed : slot.sequence->flags.killed);
  }));
}

void TweenManager::Sweep() {
  // Dead states are destroyed only after the lists are consistent again: their captured objects may have
  // destructors that call back into the manager.
  std::vector<std::unique_ptr<detail::TweenState>> deadTweens;
  std::vector<std::unique_ptr<detail::SequenceState>> deadSequences;
  auto dead = [&](std::uint32_t index) {
    Slot& slot = slots_[index];
    bool killed = slot.tween ? slot.tween->flags.killed : slot.sequence->flags.killed;
    if (!killed) return false;
    if (slot.tween) deadTweens.push_back(std::move(slot.tween));
    if (slot.sequence) deadSequences.push_back(std::move(slot.sequence));
    if (++slot.generation == 0) slot.generation = 1;  // 0 is the default handle's, never issued
    free_.push_back(index);
    return true;
  };
  order_.erase(std::remove_if(order_.begin(), order_.end(), dead), order_.end());
}

}  // namespace engine
