#include "game/vehicle/WheelConnectedPart.h"

#include "engine/core/AuthoredCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/components/Collision.h"
#include "engine/physics/components/HingeJoint.h"
#include "game/core/AudioEffects.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Play.h"
#include "game/core/ServiceLocator.h"

namespace game {

void WheelConnectedPart::Describe(engine::FieldVisitor& v) {
  ConnectedPart::Describe(v);
  v.Field("IsFrontWheel", IsFrontWheel);
  // A zero axis reaches the joints that hold the wheel, which the physics world refuses at the first stroke.
  const auto nonZero = [](engine::Vec3 a) { return a.SqrLength() >= 1e-12f; };
  engine::RuledField(v, "SteerAxis", SteerAxis, nonZero, "must not be zero");
  engine::RuledField(v, "AxleAxis", AxleAxis, nonZero, "must not be zero");
  // The steering is clamped to [-SteerLock, SteerLock].
  engine::RuledField(
      v, "SteerLock", SteerLock, [](float f) { return f >= 0; }, "must not be negative");
  v.Field("SteerReturnTime", SteerReturnTime);
}

void WheelConnectedPart::OnCreate() { Settle(); }

engine::Task WheelConnectedPart::Settle() {
  co_await engine::WaitMs(ServiceLocator::Config()->DelayBetweenPlay);
  if (engine::Collider* c = Collider.Get()) c->SetTrigger(false);
  RemoveWheel();
}

void WheelConnectedPart::RemoveHolder() {
  if (LiveHolderCount() == 0 && OnLoseConnections.HasHandlers()) OnLoseConnections.Raise();
}

void WheelConnectedPart::RemoveWheel() {
  PlayerVehicle* player = Player();
  if (!player || LiveHolderCount() > 0) return;
  auto& wheels = player->Wheels;
  auto it = std::find_if(wheels.begin(), wheels.end(), [this](const auto& w) { return w.Get() == this; });
  if (it == wheels.end()) return;
  wheels.erase(it);
  scene().log().Emit("wheel", {{"removed", gameObject().name()}, {"left", wheels.size()}});
  AudioEffects::Play(scene(), AudioEffects::Effect::WheelLost, transform().position());
  if (wheels.size() == 2)
    for (auto& w : wheels)
      if (w) w->IsFrontWheel = true;
  if (wheels.empty() && InPlay()) {
    GameManager* gm = ServiceLocator::GameManager();
    if (gm) gm->RaiseFailed("wheels", gm->LastPlayerDamage());
  }
}

void WheelConnectedPart::Mount(engine::HingeJoint& joint) {
  // Pivoting about the wheel's centre, every holder leaves it the same free axis; pivots about the holders'
  // own centres would lock a wheel held by two of them, and the driver's turning would fight them.
  const engine::Transform& holder = joint.transform();
  joint.anchor = holder.InverseTransformDirection(transform().position() - holder.position());
  joint.axis = holder.InverseTransformDirection(IsFrontWheel ? SteerAxis : AxleAxis);
  joint.useSpring = false;
  _onAxle = !IsFrontWheel;
}

engine::Vec3 WheelConnectedPart::RollingDirection() const {
  return engine::Cross(transform().right(), engine::Vec3::Up());
}

void WheelConnectedPart::Drive(float turnDegrees, float speed, std::optional<float> headingDegrees) {
  engine::Transform& t = transform();
  engine::RigidBody* rb = Rb.Get();
  // Steered from the vehicle's heading, the angle springs back and stops at the lock; with nothing to steer
  // from, the stick turns the wheel's own heading.
  float degrees = 0;
  if (headingDegrees) {
    const float returning = std::exp(-scene().time().fixedDeltaTime / std::max(SteerReturnTime, 1e-3f));
    _steer = std::clamp((_steer + turnDegrees) * returning, -SteerLock, SteerLock);
    degrees = *headingDegrees + _steer;
  } else {
    const engine::Vec3 own = RollingDirection();
    _steer = 0;
    degrees = std::atan2(own.x, own.z) * 180.0f / float(M_PI) + turnDegrees;
  }
  const engine::Vec3 heading = engine::Quat::Euler(0, degrees, 0) * engine::Vec3::Forward();
  if (rb) rb->SetVelocity(heading * speed);
  if (_onAxle) return;
  const engine::Vec3 up = t.up(), forward = t.forward();
  if (engine::Dot(up, engine::Vec3::Up()) < 0.5f) {
    // On its side its upright no longer steers: turned about it, the wheel would only roll, step by step.
    if (rb) rb->SetAngularVelocity({});
    return;
  }
  // Turned about its own upright, the axis its holders leave free, so steering never fights them.
  const engine::Vec3 wanted = heading - up * engine::Dot(up, heading);
  const float turn =
      std::atan2(engine::Dot(up, engine::Cross(forward, wanted)), engine::Dot(forward, wanted));
  t.SetRotation(engine::Quat::AngleAxis(turn * 180.0f / float(M_PI), up) * t.rotation());
  // The heading is the driver's alone: no spin about the upright is carried into the step.
  if (rb) {
    engine::Vec3 w = rb->angularVelocity();
    rb->SetAngularVelocity(w - up * engine::Dot(up, w));
  }
}

std::optional<engine::Vec3> WheelConnectedPart::DriveFrontWheels(
    const std::vector<engine::Ref<WheelConnectedPart>>& wheels, float turnDegrees, float speed) {
  engine::Vec3 sum{}, rolling{};
  size_t count = 0;
  for (const auto& ref : wheels) {
    WheelConnectedPart* wheel = ref.Get();
    if (!wheel) continue;
    ++count;
    sum += wheel->transform().position();
    if (!wheel->IsFrontWheel) rolling += wheel->RollingDirection();
  }
  if (count == 0) return std::nullopt;
  std::optional<float> heading;
  if (rolling.x * rolling.x + rolling.z * rolling.z > 1e-4f)
    heading = std::atan2(rolling.x, rolling.z) * 180.0f / float(M_PI);
  for (const auto& ref : wheels)
    if (WheelConnectedPart* wheel = ref.Get(); wheel && wheel->IsGrounded() && wheel->IsFrontWheel)
      wheel->Drive(turnDegrees, speed, heading);
  return sum / float(count);
}

// Ground contacts are counted: a wheel rolling from the flat onto a ramp touches both for a while, and the
// end of the flat's contact must not leave it ungrounded (and undriven) on the ramp.
void WheelConnectedPart::OnCollisionBegin(const engine::Collision& c) {
  if (c.gameObject->layer() == Ground) _isGrounded = ++_groundContacts > 0;
}

void WheelConnectedPart::OnCollisionEnd(const engine::Collision& c) {
  if (c.gameObject->layer() == Ground) {
    _groundContacts = std::max(0, _groundContacts - 1);
    _isGrounded = _groundContacts > 0;
  }
}

}  // namespace game
