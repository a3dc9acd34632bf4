// The camera of an enemy icon: a three-quarter view from the front-side and a little above, as close as the
// vehicle's meshes allow.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace enemyicon {

/// An axis-aligned box in the world frame.
struct Box {
  engine::Vec3 min{};
  engine::Vec3 max{};
};

/// The exact world bounds of a mesh as the renderer draws it (its unit shape scaled, then turned).
Box MeshBounds(const engine::MeshInstance& mesh);

/// How the vehicle is looked at. Vehicles face +z; the camera stands on their +x side.
struct Framing {
  float fromFrontDeg = 40;  // turned from straight ahead towards the side
  float fromAboveDeg = 20;  // looking down
  float fovYDeg = 30;       // narrow, so the near wheel does not dwarf the far one
  /// The share of the picture's width or height (whichever is tighter) the meshes span.
  float fill = 0.9f;
};

/// A view of `meshes` (at least one) on a picture of `aspect` = width / height: every mesh lies inside the
/// picture and their bounds, centred, span `fill` of it along the tighter axis.
engine::CameraView FrameMeshes(const std::vector<engine::MeshInstance>& meshes, float aspect,
                               const Framing& framing = {});

}  // namespace enemyicon
