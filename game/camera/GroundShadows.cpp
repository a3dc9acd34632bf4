/*
 * Draws a flat dark disc on the ground below each vehicle collider and gives ground meshes their
 * grid. Every drawn frame it gathers the ground bodies and the casters afresh, casts one ray down
 * per caster, and hands out discs from a pool in the order of the hits. The pool grows when a
 * frame needs more discs than it holds, and what a frame does not use is hidden.
 */
#include "game/camera/GroundShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/SphereCollider.h"
#include "engine/physics/components/UprightCollider.h"

namespace game {

namespace {

constexpr int GroundLayer = 7;
constexpr int FirstVehicleLayer = 8, LastVehicleLayer = 11;

// Half the widest horizontal extent of a collider's shape, in world units.
float FootprintRadius(const engine::Collider& c) {
  engine::Vec3 s = c.transform().lossyScale();
  // The absolute values keep a mirrored (negative) scale from giving a negative radius.
  float scale = std::max(std::fabs(s.x), std::fabs(s.z));
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) return sphere->radius * scale;
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c))
    return 0.5f * std::max(std::fabs(box->size.x * s.x), std::fabs(box->size.z * s.z));
  if (const auto* upright = dynamic_cast<const engine::UprightCollider*>(&c)) return upright->radius * scale;
  return 0.3f;
}

}  // namespace

void GroundShadows::Describe(engine::FieldVisitor& v) {
  v.Field("gridSize", gridSize);
  v.Field("maxHeight", maxHeight);
  v.Field("darkness", darkness);
}

void GroundShadows::OnFrame() {
  if (!scene().drawn()) return;  // the checker and the shadows are only for the picture
  scene().ForEach<engine::MeshRenderer>([&](engine::MeshRenderer& mesh) {
    // A mesh that already has a grid of its own keeps it.
    if (mesh.gameObject().layer() == GroundLayer && mesh.grid == 0) mesh.grid = gridSize;
  });

  auto* physics = scene().GetService<engine::PhysicsSystem>();
  size_t used = 0;
  if (physics) {
    // The rays look for the ground alone, so they are cast against its bodies rather than through the world.
    const engine::PhysicsWorld& world = physics->world();
    _ground.clear();
    _casters.clear();
    scene().ForEach<engine::Collider>([&](engine::Collider& c) {
      if (c.IsTrigger()) return;
      if (world.IsValid(c.bodyId()) && world.GetLayer(c.bodyId()) == GroundLayer)
        _ground.push_back(c.bodyId());
      const int layer = c.gameObject().layer();
      if (layer >= FirstVehicleLayer && layer <= LastVehicleLayer) _casters.push_back(&c);
    });
    for (engine::Collider* c : _casters) {
      engine::Vec3 at = c->transform().TransformPoint(c->center);
      auto hit = world.RaycastBodies({at, {0, -1, 0}}, maxHeight, _ground);
      if (!hit) continue;
      float nearness = 1.0f - std::clamp(hit->distance / maxHeight, 0.0f, 1.0f);
      // Discs from earlier frames are used up before a new one is made, so a slot is not tied to
      // one caster.
      if (used == _pool.size()) {
        engine::GameObject& o = scene().CreateObject("Shadow", &gameObject());
        auto& mesh = o.AddComponent<engine::MeshRenderer>();
        mesh.mesh = engine::MeshShape::Cylinder;
        _pool.emplace_back(&mesh);
      }
      engine::MeshRenderer* mesh = _pool[used++].Get();
      if (!mesh) continue;
      // The disc shrinks as its caster rises: the factor is 1.2 at the ground and 0.8 at
      // maxHeight. Halfway up, a radius of 0.5 gives a diameter of 1.0.
      float diameter = 2.0f * FootprintRadius(*c) * (0.8f + 0.4f * nearness);
      mesh->gameObject().SetActive(true);
      // Lifted slightly so that the disc does not lie in the same plane as the ground.
      mesh->transform().SetPosition(hit->point + engine::Vec3{0, 0.015f, 0});
      mesh->size = {diameter, 0.002f, diameter};
      // The opacity reaches zero at maxHeight, so a shadow fades out before its ray stops hitting.
      mesh->color = {0.05f, 0.06f, 0.05f, darkness * nearness};
    }
  }
  // Without a physics system used is still 0, so this hides the whole pool.
  for (size_t i = used; i < _pool.size(); ++i)
    if (engine::MeshRenderer* mesh = _pool[i].Get()) mesh->gameObject().SetActive(false);
}

}  // namespace game
