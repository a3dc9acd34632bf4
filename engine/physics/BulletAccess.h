// The Bullet world behind a PhysicsWorld, for benchmarks that mirror the engine's scene into a plain Bullet
// loop. Private to engine/physics (Bullet types) and its benches; the game never reaches past the wrapper.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/BodyId.h"
#include "engine/physics/HingeConstraint.h"
#include "engine/physics/HingeDesc.h"

namespace engine {
class PhysicsWorld;
}

namespace engine::bullet {

/// A live joint of the world: its id, its Bullet constraint and the settings it was made with.
struct JointView {
  JointId id;
  const HingeConstraint* constraint = nullptr;
  const HingeDesc* desc = nullptr;
};

struct WorldAccess {
  /// The world the PhysicsWorld steps; a body's user indices hold its BodyId (index, generation).
  static btDiscreteDynamicsWorld& World(PhysicsWorld& world);
  /// Every live joint, in slot order.
  static std::vector<JointView> Joints(const PhysicsWorld& world);
};

}  // namespace engine::bullet
