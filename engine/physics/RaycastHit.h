// The nearest body found along a ray.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"

namespace engine {

/// What PhysicsWorld::Raycast hit: the point and surface normal, the distance along the ray and the body.
struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0.0f;
  BodyId body;
  std::uint64_t userData = 0;
};

}  // namespace engine
