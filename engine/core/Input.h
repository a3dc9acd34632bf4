// The input seen by the game this frame: pointer, keys and named axes.
// The host fills it at the start of each frame from the device or from a script.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// Pointer positions are screen pixels with the origin at the bottom left, y up.
/// Edges ("went down") are per frame in per-frame code; in physics-step code a press or release that happened
/// since the last step is seen by the next step exactly once, even in frames with no step or with two.
class Input {
 public:
  /// Host: starts a new frame (clears this frame's edges, and the UI's block until the UI routes the pointer
  /// again, so what the host applies before that sees the device's pointer).
  void BeginFrame();
  /// Host: the pointer's position and whether the primary button (first touch) is held.
  void SetPointer(Vec2 position, bool held);
  void SetPointerPosition(Vec2 position) { pointer_ = position; }
  void SetKey(const std::string& name, bool held);
  void SetAxis(const std::string& name, float value) { axes_[name] = value; }
  /// Scene: called after each physics step, which has now seen the pending edges.
  void EndStep() {
    stepDown_ = false;
    stepUp_ = false;
  }
  void SetInStep(bool inStep) { inStep_ = inStep; }

  /// While a press belongs to an on-screen control, the game sees the pointer as released. Set by the UI's
  /// input routing (UiSystem::ProcessInput) each frame.
  void SetPointerBlocked(bool blocked) { blocked_ = blocked; }
  bool PointerBlocked() const { return blocked_; }

  Vec2 PointerPosition() const { return pointer_; }
  bool PointerHeld() const { return held_ && !blocked_; }
  bool PointerWentDown() const { return !blocked_ && (inStep_ ? stepDown_ : frameDown_); }
  bool PointerWentUp() const { return !blocked_ && (inStep_ ? stepUp_ : frameUp_); }
  /// The device state, whether or not a control holds the press (for the UI itself).
  bool RawPointerHeld() const { return held_; }
  bool RawPointerWentDown() const { return inStep_ ? stepDown_ : frameDown_; }
  bool RawPointerWentUp() const { return inStep_ ? stepUp_ : frameUp_; }
  bool KeyHeld(const std::string& name) const { return keysHeld_.count(name) > 0; }
  bool KeyWentDown(const std::string& name) const { return keysDown_.count(name) > 0; }
  bool KeyWentUp(const std::string& name) const { return keysUp_.count(name) > 0; }
  /// A named axis set by the host; "Mouse X" and "Mouse Y", unless set, are the pixels the pointer moved
  /// since the end of the last frame (right and up positive), the same for every step and call of a frame.
  float Axis(const std::string& name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return it->second;
    if (name == "Mouse X") return pointer_.x - lastFramePointer_.x;
    if (name == "Mouse Y") return pointer_.y - lastFramePointer_.y;
    return 0.0f;
  }
  /// Scene: the frame is over; pointer movement counts from here.
  void EndFrame() { lastFramePointer_ = pointer_; }

 private:
  Vec2 pointer_{};
  Vec2 lastFramePointer_{};
  bool held_ = false;
  bool frameDown_ = false, frameUp_ = false;
  bool stepDown_ = false, stepUp_ = false;
  bool inStep_ = false;
  bool blocked_ = false;
  std::set<std::string> keysHeld_, keysDown_, keysUp_;
  std::map<std::string, float> axes_;
};

}  // namespace engine
