// Turns polylines and particles into camera-facing triangles on the CPU. Kept apart from the GL code so the
// geometry (width, facing, joins) can be checked without a display.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace engine {

/// An unlit vertex: world position, a shape coordinate (ribbons (0, 0); particles -1..1 across the disc) and
/// colour.
struct UnlitVertex {
  Vec3 position;
  Vec2 shape;
  Color color;
};

/// Appends geometry to caller-owned buffers; indices refer to `vertices` as it grows, so many polylines and
/// particles share one buffer and one draw.
class RibbonBuilder {
 public:
  /// Two vertices per point, spread `width` apart across the line and across the view from `cameraPosition`
  /// (a line of one distinct point is a dot: a particle 1.5 widths across);
  /// interior points use the mean of their two segment directions so joins do not gap. Points closer than a
  /// thousandth of the width to the previous one are skipped.
  static void AppendPolyline(const Polyline& line, Vec3 cameraPosition, std::vector<UnlitVertex>& vertices,
                             std::vector<std::uint32_t>& indices);
  /// One quad per particle, `size` across, in the camera's plane (`cameraRight`, `cameraUp` unit vectors).
  static void AppendParticle(const Particle& particle, Vec3 cameraRight, Vec3 cameraUp,
                             std::vector<UnlitVertex>& vertices, std::vector<std::uint32_t>& indices);
};

}  // namespace engine
