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

}  // namespace app
