/*
 * Runs two independent per-frame components for the driving view. One steers its object's yaw
 * towards the weighted centre of the target group, remembering the angle so that it can turn
 * gradually. The other puts a grid on ground meshes and moves pooled discs under the vehicle
 * colliders. They share no state, only this file's helpers and layer numbers.
 */
#include "game/camera/ViewDressing.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/TargetGroup.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "game/camera/CameraController.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/PlayerConnectedPart.h"

namespace game {

namespace {

constexpr int GroundLayer = 7;
constexpr int FirstVehicleLayer = 8, LastVehicleLayer = 11;

// Measured from +z towards +x, so {1, 0, 0} gives 90 and {0, 0, 1} gives 0. The height of the
// vector plays no part.
float YawOf(engine::Vec3 d) { return std::atan2(d.x, d.z) * engine::Rad2Deg; }

// The result lies in [-180, 180): 270 becomes 450, then 90, then -90. A negative remainder is
// first raised by 360.
float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  return (a < 0 ? a + 360.0f : a) - 180.0f;
}

// Half the widest horizontal extent of a collider's shape, in world units.
float FootprintRadius(const engine::Collider& c) {
  // The lossy scale includes the parents' scaling, and fabs keeps a mirrored object from yielding
  // a negative radius.
  engine::Vec3 s = c.transform().lossyScale();
  float scale = std::max(std::fabs(s.x), std::fabs(s.z));
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) return sphere->radius * scale;
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c))
    return 0.5f * std::max(std::fabs(box->size.x * s.x), std::fabs(box->size.z * s.z));
  if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) return capsule->radius * scale;
  if (const auto* cylinder = dynamic_cast<const engine::CylinderCollider*>(&c)) return cylinder->radius * scale;
  return 0.3f;
}

}  // namespace

void DrivingViewAim::Describe(engine::FieldVisitor& v) {
  v.Field("pitch", pitch);
  v.Field("turnRate", turnRate);
  v.Field("holdDistance", holdDistance);
}

void DrivingViewAim::OnFrame() {
  CameraController* cc = ServiceLocator::CameraController();
  InputController* input = ServiceLocator::InputController();
  engine::GameObject* player = input ? input->PlayerCenter.Get() : nullptr;
  engine::TargetGroup* group = cc ? cc->TargetGroup() : nullptr;
  if (!player || !group) {
    // Forgetting the aim here makes the next usable direction apply at once instead of sweeping
    // round from a stale yaw.
    _aimed = false;
    return;
  }
  engine::Vec3 from = player->transform().position();
  engine::Vec3 sum{};
  float weight = 0;
  for (const auto& m : group->members())
    if (engine::GameObject* o = m.target.Get(); o && o != player && m.weight > 0) {
      sum += o->transform().position() * m.weight;
      weight += m.weight;
    }
  engine::Vec3 ahead{};
  if (weight > 0) {
    ahead = sum / weight - from;
  } else if (PlayerConnectedPart* body = input->PlayerConnectedPart.Get()) {
    ahead = body->transform().rotation() * engine::Vec3::Forward();
  }
  // Height is dropped before the distance test and the yaw, so an enemy straight overhead counts
  // as close.
  ahead.y = 0;
  // Holding applies only to real targets; the body's forward has length 1 at most and would
  // otherwise fall under the default 2.5.
  bool hold = weight > 0 && ahead.Length() < holdDistance;
  if (ahead.SqrLength() > 1e-6f && !hold) {
    float want = YawOf(ahead);
    // The first aim is taken whole, as there is no earlier yaw to turn from.
    if (!_aimed) {
      _yaw = want;
      _aimed = true;
    } else {
      float step = turnRate * scene().time().deltaTime;
      _yaw = WrapDegrees(_yaw + std::clamp(WrapDegrees(want - _yaw), -step, step));
    }
  }
  // Written even while holding, so the object keeps the last yaw and still follows a changed
  // pitch.
  if (_aimed) transform().SetRotation(engine::Quat::Euler(pitch, _yaw, 0));
}

void GroundShadows::Describe(engine::FieldVisitor& v) {
  v.Field("gridSize", gridSize);
  v.Field("maxHeight", maxHeight);
  v.Field("darkness", darkness);
}

void GroundShadows::OnFrame() {
  scene().ForEach<engine::MeshRenderer>([&](engine::MeshRenderer& mesh) {
    if (mesh.gameObject().layer() == GroundLayer && mesh.grid == 0) mesh.grid = gridSize;
  });

  auto* physics = scene().GetService<engine::PhysicsSystem>();
  size_t used = 0;
  if (physics) {
    for (engine::Collider* c : scene().FindAll<engine::Collider>()) {
      int layer = c->gameObject().layer();
      // Triggers are skipped because they are not solid parts, and the layer range keeps scenery
      // from casting discs.
      if (layer < FirstVehicleLayer || layer > LastVehicleLayer || c->IsTrigger()) continue;
      engine::Vec3 at = c->transform().TransformPoint(c->center);
      auto hit = physics->Raycast({at, {0, -1, 0}}, maxHeight, 1u << GroundLayer);
      if (!hit) continue;
      float nearness = 1.0f - std::clamp(hit->distance / maxHeight, 0.0f, 1.0f);
      // The pool grows only when every slot is taken, so its size settles at the highest number of
      // shadows needed in one frame. New discs become children of this object.
      if (used == _pool.size()) {
        engine::GameObject& o = scene().CreateObject("Shadow", &gameObject());
        auto& mesh = o.AddComponent<engine::MeshRenderer>();
        mesh.mesh = engine::MeshShape::Cylinder;
        _pool.emplace_back(&mesh);
      }
      engine::MeshRenderer* mesh = _pool[used++].Get();
      if (!mesh) continue;
      // The width goes from 0.8 of the footprint at maxHeight to 1.2 at the ground: a radius of
      // 0.5 at nearness 0.5 gives a diameter of 1.0.
      float diameter = 2.0f * FootprintRadius(*c) * (0.8f + 0.4f * nearness);
      // A reused disc may have been switched off at the end of an earlier frame.
      mesh->gameObject().SetActive(true);
      mesh->transform().SetPosition(hit->point + engine::Vec3{0, 0.015f, 0});
      mesh->size = {diameter, 0.002f, diameter};
      mesh->color = {0.05f, 0.06f, 0.05f, darkness * nearness};
    }
  }
  for (size_t i = used; i < _pool.size(); ++i)
    if (engine::MeshRenderer* mesh = _pool[i].Get()) mesh->gameObject().SetActive(false);
}

}  // namespace game
