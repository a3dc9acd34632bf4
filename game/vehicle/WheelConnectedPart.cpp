#include "game/vehicle/WheelConnectedPart.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/components/Collision.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"

namespace game {

void WheelConnectedPart::Describe(engine::FieldVisitor& v) {
  ConnectedPart::Describe(v);
  v.Field("IsFrontWheel", IsFrontWheel);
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
  InputController* input = ServiceLocator::InputController();
  if (!input || LiveHolderCount() > 0) return;
  auto& wheels = input->Wheels;
  auto it = std::find_if(wheels.begin(), wheels.end(), [this](const auto& w) { return w.Get() == this; });
  if (it == wheels.end()) return;
  wheels.erase(it);
  scene().log().Emit("wheel", {{"removed", gameObject().name()}, {"left", wheels.size()}});
  if (wheels.size() == 2)
    for (auto& w : wheels)
      if (w) w->IsFrontWheel = true;
  if (wheels.empty() && input->GamePhase() == GamePhase::Playing) {
    GameManager* gm = ServiceLocator::GameManager();
    if (gm) gm->RaiseFailed("wheels", gm->LastPlayerDamage());
  }
}

void WheelConnectedPart::Drive(float turnDegrees, float speed) {
  engine::Transform& t = transform();
  t.SetRotation(engine::Quat::Euler(0, t.eulerAngles().y + turnDegrees, 0));
  if (engine::RigidBody* rb = Rb.Get()) rb->SetVelocity(t.forward() * speed);
}

std::optional<engine::Vec3> WheelConnectedPart::DriveFrontWheels(
    const std::vector<engine::Ref<WheelConnectedPart>>& wheels, float turnDegrees, float speed) {
  engine::Vec3 sum{};
  size_t count = 0;
  for (const auto& ref : wheels) {
    WheelConnectedPart* wheel = ref.Get();
    if (!wheel) continue;
    ++count;
    sum += wheel->transform().position();
    if (wheel->IsGrounded() && wheel->IsFrontWheel) wheel->Drive(turnDegrees, speed);
  }
  if (count == 0) return std::nullopt;
  return sum / float(count);
}

// Ground contacts are counted: a wheel rolling from the flat onto a ramp touches both for a while, and the end of
// the flat's contact must not leave it ungrounded (and undriven) on the ramp.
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
