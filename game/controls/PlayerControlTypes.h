// Six ways of moving an object from pointer input: swipes, drags and a joystick, for
// bodies and plain objects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/components/RigidBody.h"

namespace game {

/// A reusable component with no fields. Every scheme moves in the world's x-z plane: horizontal screen
/// movement drives x, vertical screen movement drives z, and world y gets a vertical term of the scheme's
/// own. Each exists twice:
/// - for a rigid body (`objectRb`): sets the body's velocity; call it from a physics step;
/// - for a plain object (`objectToMove`): adds a step to its world position; call it once per frame.
/// The swipes follow the pointer's movement since the last frame ("Mouse X", "Mouse Y" of the scene input);
/// the drags and the joystick follow the pointer's offset from `pressPos`, which the caller keeps (normally
/// the pointer position at the last press) and which, with DependsOnFingerMotion, each call moves to the
/// current pointer. Screen movement is measured in thousandths of the screen's width or height, times
/// `sensetiveInput`. For a body each axis is limited to -limit..limit; for a plain object the limits bound
/// the step of one call.
class PlayerControlTypes : public engine::Component {
 public:
  /// How the pointer's offset from the press point turns into a direction.
  enum class ForceApplyType {
    PermanentLength = 0,  ///< only its direction counts: a unit vector (+1, -1 or 0 for one axis)
    DependsOnSwipe = 1,   ///< the scaled offset itself
  };
  /// What happens to the press point after a call.
  enum class MotionType {
    Infinitely = 0,             ///< it stays: a pointer held away from it keeps the object moving
    DependsOnFingerMotion = 1,  ///< it follows the pointer: only movement since the last call counts
  };

  // Rigid-body schemes: set the body's velocity; the y term is the body's own vertical
  // speed times `gravityForceCoef`.
  void SwipeVertical(engine::RigidBody& objectRb, float motionForce, float velocityLimitY,
                     float velocityLimitZ, float gravityForceCoef, float sensetiveInput);
  void SwipeHorizontal(engine::RigidBody& objectRb, float motionForce, float velocityLimitX,
                       float velocityLimitY, float gravityForceCoef, float sensetiveInput);
  void SwipeFree(engine::RigidBody& objectRb, float motionForce, float velocityLimitX, float velocityLimitY,
                 float velocityLimitZ, float gravityForceCoef, float sensetiveInput);
  void MoveHorizontal(engine::RigidBody& objectRb, float motionForce, engine::Vec2& pressPos,
                      ForceApplyType forceApplyType, MotionType motionType, float velocityLimitX,
                      float velocityLimitY, float gravityForceCoef, float sensetiveInput);
  void MoveVertical(engine::RigidBody& objectRb, float motionForce, engine::Vec2& pressPos,
                    ForceApplyType forceApplyType, MotionType motionType, float velocityLimitY,
                    float velocityLimitZ, float gravityForceCoef, float sensetiveInput);
  /// The only scheme that adds to the body's velocity instead of replacing it.
  void Joystick(engine::RigidBody& objectRb, float motionForceVertical, float motionForceHorizontal,
                engine::Vec2& pressPos, ForceApplyType forceApplyType, MotionType motionType,
                float velocityLimitX, float velocityLimitY, float velocityLimitZ, float gravityForceCoef,
                float sensetiveInput);

  // Plain-object schemes: add a step to the object's world position; the y term is a constant drift of
  // `gravityForce` per second.
  void SwipeVertical(engine::GameObject& objectToMove, float motionForce, float velocityLimitY,
                     float velocityLimitZ, float gravityForce, float sensetiveInput);
  void SwipeHorizontal(engine::GameObject& objectToMove, float motionForce, float velocityLimitX,
                       float velocityLimitY, float gravityForce, float sensetiveInput);
  void SwipeFree(engine::GameObject& objectToMove, float motionForce, float velocityLimitX,
                 float velocityLimitY, float velocityLimitZ, float gravityForce, float sensetiveInput);
  void MoveHorizontal(engine::GameObject& objectToMove, float motionForce, engine::Vec2& pressPos,
                      ForceApplyType forceApplyType, MotionType motionType, float velocityLimitX,
                      float velocityLimitY, float gravityForce, float sensetiveInput);
  /// Scales its z motion by the physics step's length, unlike the other plain-object terms (the frame's).
  void MoveVertical(engine::GameObject& objectToMove, float motionForce, engine::Vec2& pressPos,
                    ForceApplyType forceApplyType, MotionType motionType, float velocityLimitY,
                    float velocityLimitZ, float gravityForce, float sensetiveInput);
  void Joystick(engine::GameObject& objectToMove, float motionForceVertical, float motionForceHorizontal,
                engine::Vec2& pressPos, ForceApplyType forceApplyType, MotionType motionType,
                float velocityLimitX, float velocityLimitY, float velocityLimitZ, float gravityForce,
                float sensetiveInput);

 private:
  // `value` lowered to `limit` if above it, then raised to -limit if below it (in that order, so a negative
  // limit gives -limit).
  static float Clamp(float value, float limit);
  // The swipe input (sx, sz): the pointer's movement since the last frame, scaled.
  engine::Vec2 SwipeInput(float motionForce, float sensetiveInput) const;
  // The drag and joystick offset (ox, oz): the pointer's offset from `pressPos`, scaled.
  engine::Vec2 Offset(engine::Vec2 pressPos, float sensetiveInput) const;
  static engine::Vec2 Direction(engine::Vec2 offset, ForceApplyType forceApplyType);
  // One axis of a drag: with PermanentLength the component alone is normalised.
  static float Direction(float offset, ForceApplyType forceApplyType);
  void FollowFinger(engine::Vec2& pressPos, MotionType motionType) const;
  // The screen in pixels, as the host reports it.
  engine::Vec2 ScreenSize() const;
  float FrameTime() const;
  float StepTime() const;
};

}  // namespace game
