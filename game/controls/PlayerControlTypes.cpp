/*
 * Turns pointer input into movement under several schemes, each in one form for rigid bodies and
 * one for plain objects. Input is first scaled to a screen 1000 units wide and high, then made
 * into a direction or used as it is, multiplied by force and time, and limited per axis. Rigid
 * bodies receive a new velocity; plain objects have their position changed directly. Screen y
 * drives world z, while world y is left to the gravity argument. Schemes that take a press
 * position measure from it and may then move it, so the caller must keep it between calls.
 */
#include "game/controls/PlayerControlTypes.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {
// Below this an offset has no direction worth normalising.
constexpr float MinOffsetLength = 1e-5f;
}  // namespace

// Limits the value to the range from -limit to limit, so the limit must not be negative: 7 with
// limit 5 gives 5, and -7 gives -5. A limit of zero stops that axis.
float PlayerControlTypes::Clamp(float value, float limit) {
  if (value > limit) value = limit;
  if (value < -limit) value = -limit;
  return value;
}

// Asks the camera first, then the UI, and uses a default size when neither exists, so the scaling
// below has a size to divide by even in a bare scene.
engine::Vec2 PlayerControlTypes::ScreenSize() const {
  if (const auto* camera = scene().GetService<engine::Camera>()) return camera->screenSize();
  if (const auto* ui = scene().GetService<engine::UiSystem>()) return ui->screenSize();
  return engine::Camera::DefaultScreenSize;
}

// Frame time varies with the frame rate and scales the plain objects' vertical drift. The
// rigid-body schemes use the fixed step instead, so their result does not depend on the frame
// rate.
float PlayerControlTypes::FrameTime() const { return scene().time().deltaTime; }
float PlayerControlTypes::StepTime() const { return scene().time().fixedDeltaTime; }

// Reads the pointer's movement through the mouse axes, not its position, so a resting finger gives
// zero. Each axis is divided by its own screen side: an axis value of 2 on a 500-wide screen gives
// 4, and with a force of 3 and sensitivity 1 the result is 12.
engine::Vec2 PlayerControlTypes::SwipeInput(float motionForce, float sensetiveInput) const {
  const engine::Input& axes = scene().input();
  const engine::Vec2 screen = ScreenSize();
  return {axes.Axis("Mouse X") * 1000 / screen.x * sensetiveInput * motionForce,
          axes.Axis("Mouse Y") * 1000 / screen.y * sensetiveInput * motionForce};
}

// The distance from the press point to the pointer, in thousandths of the screen: a press at x 100
// with the pointer at 350 on a 500-wide screen gives 500. Unlike SwipeInput it leaves out the
// force, because the offset may yet be normalised, which would cancel it.
engine::Vec2 PlayerControlTypes::Offset(engine::Vec2 pressPos, float sensetiveInput) const {
  const engine::Vec2 pointer = scene().input().PointerPosition();
  const engine::Vec2 screen = ScreenSize();
  return {(pointer.x - pressPos.x) * 1000 / screen.x * sensetiveInput,
          (pointer.y - pressPos.y) * 1000 / screen.y * sensetiveInput};
}

// PermanentLength keeps only where the finger points, so {3, 4} becomes {0.6, 0.8}, while
// DependsOnSwipe lets a longer drag push harder.
engine::Vec2 PlayerControlTypes::Direction(engine::Vec2 offset, ForceApplyType forceApplyType) {
  switch (forceApplyType) {
    case ForceApplyType::DependsOnSwipe:
      return offset;
    case ForceApplyType::PermanentLength: {
      const float length = offset.Length();
      // A finger still on the press point has almost no length; returning zero avoids a division
      // by zero and means no push.
      return length > MinOffsetLength ? offset / length : engine::Vec2{};
    }
  }
  return {};
}

// The one-axis form reduces the offset to its sign, so 300 gives 1 and -300 gives -1.
// MoveHorizontal and MoveVertical use it so that drift along the other screen axis does not weaken
// the push, as normalising both together would.
float PlayerControlTypes::Direction(float offset, ForceApplyType forceApplyType) {
  switch (forceApplyType) {
    case ForceApplyType::DependsOnSwipe:
      return offset;
    case ForceApplyType::PermanentLength:
      return std::fabs(offset) > MinOffsetLength ? (offset > 0 ? 1.0f : -1.0f) : 0.0f;
  }
  return 0;
}

// Moving the press point to the pointer makes the next offset cover only the movement since this
// call. Under any other motion type the original press stays the centre. It must run after the
// offset has been read, or that offset would be zero.
void PlayerControlTypes::FollowFinger(engine::Vec2& pressPos, MotionType motionType) const {
  if (motionType == MotionType::DependsOnFingerMotion) pressPos = scene().input().PointerPosition();
}

// ---- Rigid-body schemes
// ----------------------------------------------------------------------------------------

void PlayerControlTypes::SwipeVertical(engine::RigidBody& objectRb, float motionForce, float velocityLimitY,
                                       float velocityLimitZ, float gravityForceCoef, float sensetiveInput) {
  const engine::Vec2 swipe = SwipeInput(motionForce, sensetiveInput);
  const engine::Vec3 v = objectRb.velocity();
  // The coefficient multiplies the current vertical speed on each call: 1 keeps it, less than 1
  // damps it, and more than 1 makes it grow up to the limit. A body with no vertical speed gets
  // none from this.
  const float vy = Clamp(v.y * gravityForceCoef, velocityLimitY);
  // The swipe replaces the z speed rather than adding to it, so z stops when the finger does. A
  // swipe of 400 with a 0.02 step gives 8, which a limit of 5 cuts to 5.
  const float vz = Clamp(swipe.y * StepTime(), velocityLimitZ);
  objectRb.SetVelocity({v.x, vy, vz});
}

void PlayerControlTypes::SwipeHorizontal(engine::RigidBody& objectRb, float motionForce, float velocityLimitX,
                                         float velocityLimitY, float gravityForceCoef, float sensetiveInput) {
  const engine::Vec2 swipe = SwipeInput(motionForce, sensetiveInput);
  const engine::Vec3 v = objectRb.velocity();
  // Sideways speed comes wholly from the swipe, and z is passed through so that forward motion
  // from elsewhere survives.
  objectRb.SetVelocity(
      {Clamp(swipe.x * StepTime(), velocityLimitX), Clamp(v.y * gravityForceCoef, velocityLimitY), v.z});
}

void PlayerControlTypes::SwipeFree(engine::RigidBody& objectRb, float motionForce, float velocityLimitX,
                                   float velocityLimitY, float velocityLimitZ, float gravityForceCoef,
                                   float sensetiveInput) {
  // Both horizontal axes are replaced and limited separately, so a diagonal swipe can move faster
  // than either limit alone.
  const engine::Vec2 swipe = SwipeInput(motionForce, sensetiveInput);
  const engine::Vec3 v = objectRb.velocity();
  objectRb.SetVelocity({Clamp(swipe.x * StepTime(), velocityLimitX),
                        Clamp(v.y * gravityForceCoef, velocityLimitY),
                        Clamp(swipe.y * StepTime(), velocityLimitZ)});
}

void PlayerControlTypes::MoveHorizontal(engine::RigidBody& objectRb, float motionForce,
                                        engine::Vec2& pressPos, ForceApplyType forceApplyType,
                                        MotionType motionType, float velocityLimitX, float velocityLimitY,
                                        float gravityForceCoef, float sensetiveInput) {
  // With PermanentLength the speed is the force times the step whatever the drag length, so a
  // force of 200 at 0.02 gives 4. With DependsOnSwipe it grows with the offset until the limit.
  const float dx = Direction(Offset(pressPos, sensetiveInput).x, forceApplyType);
  const engine::Vec3 v = objectRb.velocity();
  objectRb.SetVelocity({Clamp(dx * motionForce * StepTime(), velocityLimitX),
                        Clamp(v.y * gravityForceCoef, velocityLimitY), v.z});
  FollowFinger(pressPos, motionType);
}

void PlayerControlTypes::MoveVertical(engine::RigidBody& objectRb, float motionForce, engine::Vec2& pressPos,
                                      ForceApplyType forceApplyType, MotionType motionType,
                                      float velocityLimitY, float velocityLimitZ, float gravityForceCoef,
                                      float sensetiveInput) {
  // Takes the vertical screen offset and drives z with it, keeping the body's x speed.
  const float dz = Direction(Offset(pressPos, sensetiveInput).y, forceApplyType);
  const engine::Vec3 v = objectRb.velocity();
  objectRb.SetVelocity({v.x, Clamp(v.y * gravityForceCoef, velocityLimitY),
                        Clamp(dz * motionForce * StepTime(), velocityLimitZ)});
  FollowFinger(pressPos, motionType);
}

// Unlike the other rigid-body schemes, this adds to the current velocity, so holding the stick
// builds speed up and a centred stick leaves the x and z speeds as they are, within their limits.
void PlayerControlTypes::Joystick(engine::RigidBody& objectRb, float motionForceVertical,
                                  float motionForceHorizontal, engine::Vec2& pressPos,
                                  ForceApplyType forceApplyType, MotionType motionType, float velocityLimitX,
                                  float velocityLimitY, float velocityLimitZ, float gravityForceCoef,
                                  float sensetiveInput) {
  const engine::Vec2 d = Direction(Offset(pressPos, sensetiveInput), forceApplyType);
  const engine::Vec3 v = objectRb.velocity();
  // The limits apply to the total, not to the push: an x speed of 3 with direction 1, force 100
  // and step 0.02 gives 5, and a limit of 4 holds it at 4. On y the coefficient is a fraction
  // added to the present speed, so here 0 keeps it and -1 cancels it.
  objectRb.SetVelocity({Clamp(v.x + d.x * motionForceHorizontal * StepTime(), velocityLimitX),
                        Clamp(v.y + v.y * gravityForceCoef, velocityLimitY),
                        Clamp(v.z + d.y * motionForceVertical * StepTime(), velocityLimitZ)});
  FollowFinger(pressPos, motionType);
}

// ---- Plain-object schemes
// --------------------------------------------------------------------------------------

void PlayerControlTypes::SwipeVertical(engine::GameObject& objectToMove, float motionForce,
                                       float velocityLimitY, float velocityLimitZ, float gravityForce,
                                       float sensetiveInput) {
  const engine::Vec2 swipe = SwipeInput(motionForce, sensetiveInput);
  const float dt = FrameTime();
  const engine::Vec3 p = objectToMove.transform().position();
  // For plain objects the limits cap the distance moved in one call, not a speed. Gravity is a
  // signed rate rather than a factor: -10 over a 0.02 s frame lowers the object by 0.2. It does
  // not build up, since no velocity is stored between calls.
  objectToMove.transform().SetPosition(
      {p.x, p.y + Clamp(dt * gravityForce, velocityLimitY), p.z + Clamp(swipe.y * dt, velocityLimitZ)});
}

void PlayerControlTypes::SwipeHorizontal(engine::GameObject& objectToMove, float motionForce,
                                         float velocityLimitX, float velocityLimitY, float gravityForce,
                                         float sensetiveInput) {
  const engine::Vec2 swipe = SwipeInput(motionForce, sensetiveInput);
  const float dt = FrameTime();
  const engine::Vec3 p = objectToMove.transform().position();
  // Only the swipe moves x, so a resting finger leaves it in place while y goes on drifting. z is
  // written back unchanged.
  objectToMove.transform().SetPosition(
      {p.x + Clamp(swipe.x * dt, velocityLimitX), p.y + Clamp(dt * gravityForce, velocityLimitY), p.z});
}

void PlayerControlTypes::SwipeFree(engine::GameObject& objectToMove, float motionForce, float velocityLimitX,
                                   float velocityLimitY, float velocityLimitZ, float gravityForce,
                                   float sensetiveInput) {
  // The force is already in the swipe, so only the frame time is still to be applied below.
  const engine::Vec2 swipe = SwipeInput(motionForce, sensetiveInput);
  const float dt = FrameTime();
  const engine::Vec3 p = objectToMove.transform().position();
  objectToMove.transform().SetPosition({p.x + Clamp(swipe.x * dt, velocityLimitX),
                                        p.y + Clamp(dt * gravityForce, velocityLimitY),
                                        p.z + Clamp(swipe.y * dt, velocityLimitZ)});
}

void PlayerControlTypes::MoveHorizontal(engine::GameObject& objectToMove, float motionForce,
                                        engine::Vec2& pressPos, ForceApplyType forceApplyType,
                                        MotionType motionType, float velocityLimitX, float velocityLimitY,
                                        float gravityForce, float sensetiveInput) {
  // Here the offset sets how far the object travels per call, so a finger held away from a fixed
  // press point keeps it moving. When the press point follows the finger, it moves only while the
  // finger does.
  const float dx = Direction(Offset(pressPos, sensetiveInput).x, forceApplyType);
  const float dt = FrameTime();
  const engine::Vec3 p = objectToMove.transform().position();
  objectToMove.transform().SetPosition({p.x + Clamp(dx * motionForce * dt, velocityLimitX),
                                        p.y + Clamp(dt * gravityForce, velocityLimitY), p.z});
  FollowFinger(pressPos, motionType);
}

void PlayerControlTypes::MoveVertical(engine::GameObject& objectToMove, float motionForce,
                                      engine::Vec2& pressPos, ForceApplyType forceApplyType,
                                      MotionType motionType, float velocityLimitY, float velocityLimitZ,
                                      float gravityForce, float sensetiveInput) {
  // Only the screen's y offset matters; sideways dragging has no effect, and x is written back as
  // read.
  const float dz = Direction(Offset(pressPos, sensetiveInput).y, forceApplyType);
  const float dt = FrameTime();
  const engine::Vec3 p = objectToMove.transform().position();
  objectToMove.transform().SetPosition({p.x, p.y + Clamp(dt * gravityForce, velocityLimitY),
                                        p.z + Clamp(dz * motionForce * StepTime(), velocityLimitZ)});
  FollowFinger(pressPos, motionType);
}

void PlayerControlTypes::Joystick(engine::GameObject& objectToMove, float motionForceVertical,
                                  float motionForceHorizontal, engine::Vec2& pressPos,
                                  ForceApplyType forceApplyType, MotionType motionType, float velocityLimitX,
                                  float velocityLimitY, float velocityLimitZ, float gravityForce,
                                  float sensetiveInput) {
  // Normalising both axes together gives a diagonal push the same length as a straight one, before
  // the two forces scale z and x separately.
  const engine::Vec2 d = Direction(Offset(pressPos, sensetiveInput), forceApplyType);
  const float dt = FrameTime();
  const engine::Vec3 p = objectToMove.transform().position();
  // Each call starts from the current position and carries no speed over, so centring the stick
  // stops x and z at once, unlike the rigid-body joystick.
  objectToMove.transform().SetPosition({p.x + Clamp(d.x * motionForceHorizontal * dt, velocityLimitX),
                                        p.y + Clamp(dt * gravityForce, velocityLimitY),
                                        p.z + Clamp(d.y * motionForceVertical * dt, velocityLimitZ)});
  FollowFinger(pressPos, motionType);
}

}  // namespace game
