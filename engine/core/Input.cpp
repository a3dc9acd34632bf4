/*
 * Derives press and release edges by comparing each held state with the one before it; BeginFrame
 * clears the frame edges but leaves the step edges, which wait for EndStep.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::BeginFrame() {
  frameDown_ = frameUp_ = false;
  blocked_ = false;
  keysDown_.clear();
  keysUp_.clear();
}

void Input::SetPointer(Vec2 position, bool held) {
  pointer_ = position;
  if (held && !held_) frameDown_ = stepDown_ = true;
  if (!held && held_) frameUp_ = stepUp_ = true;
  held_ = held;
}

void Input::SetKey(const std::string& name, bool held) {
  bool was = keysHeld_.count(name) > 0;
  if (held && !was) {
    keysHeld_.insert(name);
    keysDown_.insert(name);
  } else if (!held && was) {
    keysHeld_.erase(name);
    keysUp_.insert(name);
  }
}

}  // namespace engine
