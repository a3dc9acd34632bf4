// Where the driving camera may stand: the level's ground, cut at the inner faces of its boundary walls.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

/// A rectangle of the level plane (x and z), in world units.
struct ArenaBounds {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

  /// True when `p` lies at least `margin` inside every side.
  bool Contains(engine::Vec3 p, float margin = 0) const;
  /// `p` with x and z moved at least `margin` inside every side (to the middle where the arena is narrower
  /// than twice the margin); y is kept.
  engine::Vec3 Clamp(engine::Vec3 p, float margin) const;

  /// Read from the solid colliders under `level`: the footprint of its ground (every collider on the ground
  /// layer), and on each side the inner face of a boundary wall, if it has one. A boundary wall is static
  /// scenery (no rigid body on it or above it, not a trigger, not ground) that runs along at least half of
  /// that side within its outer quarter; pillars, inner walls, ramps and hazards do not count. Nothing when
  /// the level has no ground.
  static std::optional<ArenaBounds> Of(const engine::GameObject& level);
};

}  // namespace game
