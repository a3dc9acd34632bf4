// The colliders that stand along their object's y axis, capsule and cylinder: a radius about it and a height.
#pragma once

#include "engine/physics/components/Collider.h"

namespace engine {

/// A capsule or a cylinder standing along its object's local y axis. `height` is the full length, end to end
/// (a capsule's caps included); each shape has its own rule for the numbers.
class UprightCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
};

}  // namespace engine
