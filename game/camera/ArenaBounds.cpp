/*
 * Works out a level's drivable rectangle from its colliders and tests or moves points against it.
 * Each static collider becomes a box in x and z; the ground boxes merge into one, whose sides then
 * move in to the faces of long scenery near the edges. Contains and Clamp use only the stored
 * numbers, so a result does not follow later changes to the level.
 */
#include "game/camera/ArenaBounds.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/RigidBody.h"
#include "game/vehicle/MainPart.h"

namespace game {

namespace {

// The level-plane box around a collider's shape, from the corners of its local bounding box.
ArenaBounds Footprint(const engine::Collider& c) {
  engine::ShapeDesc s = c.Shape();
  engine::Vec3 half = s.type == engine::ShapeType::Box ? s.halfExtents
                      : s.type == engine::ShapeType::Sphere
                          ? engine::Vec3{s.radius, s.radius, s.radius}
                          : engine::Vec3{s.radius, s.height * 0.5f, s.radius};
  ArenaBounds b{1e30f, -1e30f, 1e30f, -1e30f};
  // The bits of i pick the signs: 5 gives +x, -y, +z. The y corners count too, since a tilted
  // collider may reach furthest in x or z through them.
  for (int i = 0; i < 8; ++i) {
    engine::Vec3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
    engine::Vec3 p = c.transform().TransformPoint(c.center + corner);
    b.minX = std::min(b.minX, p.x);
    b.maxX = std::max(b.maxX, p.x);
    b.minZ = std::min(b.minZ, p.z);
    b.maxZ = std::max(b.maxZ, p.z);
  }
  return b;
}

bool IsStatic(const engine::Collider& c) { return !c.gameObject().GetComponentInParent<engine::RigidBody>(); }

}  // namespace

bool ArenaBounds::Contains(engine::Vec3 p, float margin) const {
  return p.x >= minX + margin && p.x <= maxX - margin && p.z >= minZ + margin && p.z <= maxZ - margin;
}

engine::Vec3 ArenaBounds::Clamp(engine::Vec3 p, float margin) const {
  auto within = [margin](float v, float lo, float hi) {
    // std::clamp needs its low limit not above its high one; with lo 0, hi 1 and margin 0.6 the
    // middle, 0.5, is returned instead.
    return lo + 2 * margin > hi ? 0.5f * (lo + hi) : std::clamp(v, lo + margin, hi - margin);
  };
  return {within(p.x, minX, maxX), p.y, within(p.z, minZ, maxZ)};
}

std::optional<ArenaBounds> ArenaBounds::Of(const engine::GameObject& level) {
  std::vector<engine::Collider*> colliders;
  level.GetComponentsInChildren(colliders, false);
  std::optional<ArenaBounds> ground;
  std::vector<ArenaBounds> scenery;
  for (const engine::Collider* c : colliders) {
    if (c->IsTrigger() || !c->IsActiveAndEnabled() || !IsStatic(*c)) continue;
    ArenaBounds f = Footprint(*c);
    if (c->gameObject().layer() != MainPart::GroundLayer) {
      scenery.push_back(f);
    } else if (!ground) {
      ground = f;
    } else {
      ground = ArenaBounds{std::min(ground->minX, f.minX), std::max(ground->maxX, f.maxX),
                           std::min(ground->minZ, f.minZ), std::max(ground->maxZ, f.maxZ)};
    }
  }
  if (!ground) return std::nullopt;
  ArenaBounds inner = *ground;
  // Measured on the uncut ground, so the order in which walls are found does not change the
  // result.
  const float midX = 0.5f * (ground->minX + ground->maxX), midZ = 0.5f * (ground->minZ + ground->maxZ);
  const float halfX = 0.5f * (ground->maxX - ground->minX), halfZ = 0.5f * (ground->maxZ - ground->minZ);
  for (const ArenaBounds& w : scenery) {
    float centreX = 0.5f * (w.minX + w.maxX), centreZ = 0.5f * (w.minZ + w.maxZ);
    // Along a side of constant z (it runs in x) or of constant x.
    if (w.maxX - w.minX >= halfX && std::fabs(centreZ - midZ) >= 0.5f * halfZ) {
      // With ground x -10..10, z -20..20, a wall over x -10..10, z 19..20 passes (20 >= 10 and
      // 19.5 >= 10) and maxZ becomes 19. A wall beyond the ground's edge leaves that edge as it
      // is.
      if (centreZ > midZ)
        inner.maxZ = std::min(inner.maxZ, w.minZ);
      else
        inner.minZ = std::max(inner.minZ, w.maxZ);
    }
    if (w.maxZ - w.minZ >= halfZ && std::fabs(centreX - midX) >= 0.5f * halfX) {
      if (centreX > midX)
        inner.maxX = std::min(inner.maxX, w.minX);
      else
        inner.minX = std::max(inner.minX, w.maxX);
    }
  }
  return inner;
}

}  // namespace game
