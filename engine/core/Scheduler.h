// Pending waits of the scene's asynchronous steps.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

/// Resumes due waits once per frame (the frame loop's "waits" stage), in the order they were filed.
/// A wait filed while the pass runs is not resumed before the next pass. Nothing resumes while the
/// time scale is 0, because game time stands still and the pass is skipped.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  void Add(TaskHandle handle, ObjectId owner, double dueTime, int64_t frame, bool nextFrame);
  /// Resumes what is due at `gameTime` in frame `frame`; drops waits whose owner is gone.
  void ResumeDue(double gameTime, int64_t frame);
  /// Frees every pending step without resuming it (scene shutdown).
  void Clear();
  size_t PendingCount() const { return pending_.size(); }

 private:
  struct Entry {
    TaskHandle handle;
    ObjectId owner;
    double due;
    int64_t filedFrame;
    bool nextFrame;
  };
  std::vector<Entry> pending_;
  std::vector<Entry> running_;
};

}  // namespace engine
