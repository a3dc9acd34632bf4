/*
 * Runs a small state machine whose owner lasts across frames: a press claims the pointer only
 * while it is free, and only the owner's own release frees it. Held state and edges change here
 * together with the owner, while the position also follows a mouse that owns nothing.
 */
#include "engine/platform/PointerTracker.h"

namespace engine {

void PointerTracker::Apply(const PointerEvent& event, DeviceInput& input) {
  if (event.synthetic) return;
  using Type = PointerEvent::Type;
  if (event.source == PointerEvent::Source::Mouse) {
    // A mouse press made during a touch is ignored whole: if its release comes after the finger
    // lifts, the owner is None and no edge is set.
    if (owner_ == Owner::Touch) return;
    // Every mouse event says where the mouse is, whichever button it is about.
    input.pointer = event.position;
    if (event.type == Type::Move || event.mouseButton != 1) return;
    if (event.type == Type::Down && owner_ == Owner::None) {
      owner_ = Owner::Mouse;
      input.pointerHeld = true;
      input.pointerWentDown = true;
    } else if (event.type == Type::Up && owner_ == Owner::Mouse) {
      owner_ = Owner::None;
      input.pointerHeld = false;
      input.pointerWentUp = true;
    }
    return;
  }

  // Touch: only the finger that pressed first counts.
  if (event.type == Type::Down) {
    if (owner_ != Owner::None) return;
    owner_ = Owner::Touch;
    finger_ = event.finger;
    input.pointer = event.position;
    input.pointerHeld = true;
    input.pointerWentDown = true;
    return;
  }
  if (owner_ != Owner::Touch || event.finger != finger_) return;
  input.pointer = event.position;
  if (event.type == Type::Up) {
    owner_ = Owner::None;
    input.pointerHeld = false;
    input.pointerWentUp = true;
  }
}

}  // namespace engine
