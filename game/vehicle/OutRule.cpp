#include "game/vehicle/OutRule.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Damage.h"
#include "game/vehicle/MainPart.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace game {

namespace {
// Far enough to find the arena's floor under any vehicle that can still fall back onto it.
constexpr float GroundSearch = 50;

bool IsDriven(const engine::GameObject& o, const std::vector<engine::Ref<WheelConnectedPart>>& wheels) {
  for (const auto& w : wheels)
    if (w && w->IsFrontWheel && &w->gameObject() == &o) return true;
  return false;
}

// Follows the live joints from the body, both ways (the one it lies on and its connected body), until it
// meets a driven wheel. A part's JointHolders names the joints that reach it from elsewhere.
bool JoinedToADrivenWheel(const engine::GameObject& body,
                          const std::vector<engine::Ref<WheelConnectedPart>>& wheels) {
  std::vector<const engine::GameObject*> seen{&body}, todo{&body};
  auto reach = [&](const engine::GameObject* o) {
    if (o && std::find(seen.begin(), seen.end(), o) == seen.end()) {
      seen.push_back(o);
      todo.push_back(o);
    }
  };
  auto follow = [&](const engine::HingeJoint& joint) {
    reach(&joint.gameObject());
    if (const engine::RigidBody* other = joint.connectedBody.Get()) reach(&other->gameObject());
  };
  while (!todo.empty()) {
    const engine::GameObject* o = todo.back();
    todo.pop_back();
    if (IsDriven(*o, wheels)) return true;
    // A sphere that is breaking has left the vehicle, whatever its joints still hold for a moment.
    if (const auto* sphere = o->GetComponent<SphereConnector>(); sphere && sphere->IsBreaking()) continue;
    for (const auto& c : o->components())
      if (c->IsAlive())
        if (const auto* joint = dynamic_cast<const engine::HingeJoint*>(c.get())) follow(*joint);
    if (const auto* part = o->GetComponent<ConnectedPart>())
      for (const auto& j : part->JointHolders)
        if (const engine::HingeJoint* joint = j.Get()) follow(*joint);
  }
  return false;
}

}  // namespace

std::string_view OutReason(const Posture& posture) {
  if (posture.bodyUp.y < OutWatch::BackUp) return "back";
  if (posture.bodyUp.y < OutWatch::SideUp) return "side";
  if (posture.coreHeight && *posture.coreHeight < OutWatch::CoreDownHeight) return "core";
  if (!posture.bodyOnWheels) return "torn";
  if (!posture.drivenWheelDown) return "wheels";
  return {};
}

std::string_view OutWatch::Step(const Posture& posture, float seconds) {
  std::string_view why = OutReason(posture);
  if (why.empty()) {
    _held = 0;
    return {};
  }
  const bool wasOut = _held + 1e-4f >= Seconds;
  _held += seconds;
  // The tolerance absorbs the float sum of 150 steps of 0.02 s.
  return !wasOut && _held + 1e-4f >= Seconds ? why : std::string_view{};
}

Posture ReadPosture(const engine::Transform& body, const std::vector<engine::Ref<WheelConnectedPart>>& wheels,
                    const MainPart* core) {
  Posture p;
  p.bodyUp = body.up();
  p.drivenWheelDown = false;
  for (const auto& w : wheels)
    if (w && w->IsFrontWheel && w->IsGrounded()) p.drivenWheelDown = true;
  p.bodyOnWheels = JoinedToADrivenWheel(body.gameObject(), wheels);
  if (core) {
    const engine::Vec3 at = core->transform().position();
    if (auto* physics = core->scene().GetService<engine::PhysicsSystem>())
      if (auto hit = physics->Raycast({at, {0, -1, 0}}, GroundSearch, 1u << MainPart::GroundLayer))
        p.coreHeight = hit->distance;
  }
  return p;
}

void NoteOut(const engine::GameObject& body, MainPart* core, std::string_view why) {
  body.scene().log().Emit("out", {{"vehicle", VehicleOf(body)}, {"by", why}});
  if (core) ShowCoreDeath(*core, "out");
}

}  // namespace game
