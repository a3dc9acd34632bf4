// The script's "chase" input: the joystick a player would hold to drive at the nearest enemy. It lets a
// level's proof script stay valid when an enemy's random driving or the vehicles' feel change.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace app {

/// `throttle` with the steering that points the player's front wheels at the nearest live enemy driver (or,
/// once no driver is left, the nearest enemy body): the stick turns the wheels by up to RotateSpeed degrees a
/// step, so the steering is the angle still to turn over RotateSpeed. With a negative throttle the wheels
/// back up at the enemy. Nullopt when there is no player vehicle or no enemy.
std::optional<engine::Vec2> ChaseStick(const engine::Scene& scene, float throttle);

/// The chase as a player drives it: ChaseStick, except that a vehicle held fast (wedged in a corner, hooked
/// on a wreck or a pillar) backs out as a player would. While driving it watches the vehicle: when it has
/// moved less than `StuckDistance` over `StuckSeconds` of game time with the throttle open, it reverses the
/// throttle with the steering turned the other way for `BackSeconds`, then chases again. Before driving
/// begins (and while paused) nothing counts as held fast.
class Chaser {
 public:
  static constexpr float StuckDistance = 0.5f;
  static constexpr double StuckSeconds = 2.0, BackSeconds = 1.5;

  std::optional<engine::Vec2> Stick(const engine::Scene& scene, float throttle);
  /// Forgets the vehicle it watched (a new chase, another level).
  void Reset() { watching_ = false, backUntil_ = -1; }

 private:
  bool watching_ = false;
  engine::Vec3 anchor_{};
  double anchorTime_ = 0, backUntil_ = -1;
  engine::Vec2 back_{};
};

}  // namespace app
