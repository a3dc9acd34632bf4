#include "engine/core/Scheduler.h"

#include <stdexcept>

#include "engine/core/Scene.h"

namespace engine {

void WaitAwaiter::await_suspend(TaskHandle handle) {
  Object* owner = handle.promise().owner;
  Scene* scene = owner ? owner->OwnerScene() : nullptr;
  if (!scene) throw std::logic_error("a wait needs an owner that belongs to a scene");
  const Time& t = scene->time();
  bool nextFrame = condition.kind == WaitCondition::Kind::NextFrame;
  // Filed between frames, the next frame is the one about to run.
  int64_t filedIn = t.inFrame ? t.frame : t.frame - 1;
  scene->scheduler().Add(handle, owner->Id(), t.gameTime + condition.seconds, filedIn, nextFrame);
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Add(TaskHandle handle, ObjectId owner, double dueTime, int64_t frame, bool nextFrame) {
  pending_.push_back({handle, owner, dueTime, frame, nextFrame});
}

void Scheduler::ResumeDue(double gameTime, int64_t frame) {
  // Tolerance for the sum of frame times: 2000 ms after 120 frames of 1/60 s must count as due.
  constexpr double epsilon = 1e-7;
  running_.swap(pending_);
  pending_.clear();
  std::vector<Entry> keep;
  for (size_t i = 0; i < running_.size(); ++i) {
    Entry e = running_[i];
    if (!ObjectRegistry::Resolve(e.owner)) {
      e.handle.destroy();
      continue;
    }
    bool due = e.nextFrame ? frame > e.filedFrame : gameTime + epsilon >= e.due;
    if (!due) {
      keep.push_back(e);
      continue;
    }
    e.handle.resume();  // may file new waits into pending_
  }
  running_.clear();
  // Waits that are not yet due keep their place ahead of those filed during this pass.
  keep.insert(keep.end(), pending_.begin(), pending_.end());
  pending_.swap(keep);
}

void Scheduler::Clear() {
  for (auto& e : pending_) e.handle.destroy();
  pending_.clear();
}

}  // namespace engine
