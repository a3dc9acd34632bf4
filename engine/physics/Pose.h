// A rigid placement in the world: position and rotation.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Where a body stands: its origin in world space and its rotation.
struct Pose {
  Vec3 position;
  Quat rotation;
};

}  // namespace engine
