// The desktop's keys and game controller over the touch screen's controls, and the pause a lost focus makes.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace app {

/// The arrows (and a controller's stick or cross) steer as the on-screen joystick does; Return, Space or the
/// controller's A press the screen's main button; P or Start pauses and resumes. Keys come from the device or
/// the script alike, so scripts can play this way too.
class DesktopControls {
 public:
  /// The key a window or tab losing the player's attention presses: it pauses a fight, as P would.
  static constexpr const char* FocusLostKey = "Focus Lost";

  /// Reads this frame's keys; `deviceStick` is the game controller's left stick (right and up positive).
  void Apply(engine::Scene& scene, engine::Vec2 deviceStick);

 private:
  bool keysSteer_ = false;  // arrow keys or a controller moved the joystick last frame
};

}  // namespace app
