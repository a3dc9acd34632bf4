// A set of tuning values for trying the motion schemes out on a body and a plain object.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/components/RigidBody.h"
#include "game/controls/PlayerControlTypes.h"

namespace game {

/// Holds the parameters one would hand to the schemes, and records the press point that the drag and joystick
/// schemes measure from. It calls no scheme itself: wiring one in is what trying a scheme out means, in its
/// per-frame call for a plain object or in a physics step for the body (where, until then, a look at the
/// button would change nothing, so it has no step of its own). Presses that a UI control takes are not
/// presses of the object, so they are not recorded.
class TestMotion : public PlayerControlTypes {
 public:
  engine::Ref<engine::RigidBody> rb;
  float forceRb = 0;
  float sens = 0;
  float grv = 0;
  float forceVerticalRb = 0;
  float forceHorizontalRb = 0;
  float velocityLimitXRb = 0;
  float velocityLimitYRb = 0;
  float velocityLimitZRb = 0;
  engine::Ref<engine::GameObject> objectToMove;
  float forceTr = 0;
  float forceVerticalTr = 0;
  float forceHorizontalTr = 0;
  float velocityLimitXTr = 0;
  float velocityLimitYTr = 0;
  float velocityLimitZTr = 0;

  /// The pointer position at the last press (screen pixels), the origin of a drag.
  engine::Vec2 PressPoint() const { return pressPoint; }

  void Describe(engine::FieldVisitor& v) override;
  /// Records the pointer position in the frame the primary button goes down.
  void OnFrame() override;

 private:
  engine::Vec2 pressPoint{};
};

}  // namespace game
