// Folds mouse and touch events into the one primary pointer of DeviceInput, so that a finger and the mouse
// never both press it and nothing arrives twice.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/platform/DeviceInput.h"

namespace engine {

/// One device event, already in pointer pixels (bottom-left origin). Window::PollEvents builds these from SDL
/// events; tests feed them directly.
struct PointerEvent {
  enum class Type { Down, Up, Move };
  enum class Source { Mouse, Touch };
  Type type = Type::Move;
  Source source = Source::Mouse;
  /// The platform made this event up from the other device (a mouse event for a touch, or a touch for a
  /// mouse). The original event is also delivered, so these are dropped.
  bool synthetic = false;
  /// Mouse button, 1 = left; others never press the pointer.
  int mouseButton = 1;
  /// Finger identity, for touch events.
  std::int64_t finger = 0;
  Vec2 position;
};

/// Owned by the Window. Whichever device presses first owns the pointer until it lets go: the left mouse
/// button, or the first finger down (later fingers are ignored until it lifts). Mouse motion moves the
/// pointer only while no finger owns it.
class PointerTracker {
 public:
  /// Applies one event to `input`'s pointer fields.
  void Apply(const PointerEvent& event, DeviceInput& input);

 private:
  enum class Owner { None, Mouse, Touch };
  Owner owner_ = Owner::None;
  std::int64_t finger_ = 0;
};

}  // namespace engine
