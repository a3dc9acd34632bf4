// What a collision callback is told about the other side.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;

/// The other collider of a touching pair, seen from the component receiving the callback.
struct Collision {
  Collider* collider = nullptr;      ///< the other collider (never null inside a callback)
  GameObject* gameObject = nullptr;  ///< its object
  Vec3 point;
  Vec3 normal;  ///< points towards the receiving side
  float relativeSpeed = 0;
};

}  // namespace engine
