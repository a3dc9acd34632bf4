// A hand picture that follows the pointer and tilts while the pointer is pressed.
#pragma once

#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

/// Shows a finger on screen where the player touches. Each frame it moves its object under the pointer
/// (keeping its own z): on a canvas straight to the pointer's pixel, elsewhere through `_camera` (owned by
/// the scene) at the object's own depth. On a press or release it begins a 0.1 s turn of its world rotation
/// to its resting angle plus 10 degrees, or back to the resting angle. Turns are not stopped by later ones:
/// of two running at once, the later one sets the final value. It reacts to every press, also one that a UI
/// control takes, since it pictures the finger itself.
class HandCursor : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  /// Takes the resting angle: the z Euler angle (0 to 360) of its world rotation.
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // The world point under the pointer at this object's depth, or nothing without a way to project.
  std::optional<engine::Vec3> PointerWorldPoint() const;
  void RotateTo(float zDegrees);

  engine::Ref<engine::Camera> _camera;
  float _zRotate = 0;
};

}  // namespace game
