// What a camera shows: a world pose and a lens. Virtual cameras produce it, the brain blends and applies it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// A plain value; the camera looks along rotation's +z with rotation's +y up (the world frame's convention).
struct CameraState {
  Vec3 position;
  Quat rotation;
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
};

/// Position and field of view straight, rotation the shortest way round. `t` is not clamped.
CameraState Interpolate(const CameraState& from, const CameraState& to, float t);

}  // namespace engine
