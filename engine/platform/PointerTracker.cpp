#include "engine/platform/PointerTracker.h"

namespace engine {

void PointerTracker::Apply(const PointerEvent& event, DeviceInput& input) {
  if (event.synthetic) return;
  using Type = PointerEvent::Type;
  if (event.source == PointerEvent::Source::Mouse) {
    if (_owner == Owner::Touch) return;
    // Every mouse event says where the mouse is, whichever button it is about.
    input.pointer = event.position;
    if (event.type == Type::Move || event.mouseButton != 1) return;
    if (event.type == Type::Down && _owner == Owner::None) {
      _owner = Owner::Mouse;
      input.pointerHeld = true;
      input.pointerWentDown = true;
    } else if (event.type == Type::Up && _owner == Owner::Mouse) {
      _owner = Owner::None;
      input.pointerHeld = false;
      input.pointerWentUp = true;
    }
    return;
  }

  // Touch: only the finger that pressed first counts.
  if (event.type == Type::Down) {
    if (_owner != Owner::None) return;
    _owner = Owner::Touch;
    _finger = event.finger;
    input.pointer = event.position;
    input.pointerHeld = true;
    input.pointerWentDown = true;
    return;
  }
  if (_owner != Owner::Touch || event.finger != _finger) return;
  input.pointer = event.position;
  if (event.type == Type::Up) {
    _owner = Owner::None;
    input.pointerHeld = false;
    input.pointerWentUp = true;
  }
}

}  // namespace engine
