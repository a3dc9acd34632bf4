// Builds the unit meshes of MeshKind on the CPU: positions, outward unit normals and triangle indices whose
// winding, read with Cross((b - a), (c - a)), points the same way as the normals.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

/// Indexed triangles; every three indices form one triangle.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

/// How finely round meshes are tessellated. The renderer picks one per instance from its size on screen, so
/// the hundreds of small spheres of a drawn vehicle stay cheap while a close-up sphere still has a round
/// outline.
enum class MeshDetail : std::uint8_t { Low, Medium, High };
inline constexpr int MeshDetailCount = 3;

/// Stateless; the renderer calls it once per kind and detail at Init. Sizes are those documented on MeshKind.
class MeshBuilder {
 public:
  /// The mesh for a kind at a detail level. Boxes and planes are the same at every level.
  static MeshData Build(MeshKind kind, MeshDetail detail = MeshDetail::High);
  /// The detail for a mesh about `diameterPixels` across on screen.
  static MeshDetail DetailFor(float diameterPixels);

  /// Latitude-longitude sphere of diameter 1; `segments` around, `rings` from pole to pole (>= 3 and >= 2).
  static MeshData Sphere(int segments, int rings);
  /// Unit cube with flat faces (4 vertices per face).
  static MeshData Box();
  /// Cylinder of diameter 1 and height 1 along y, with flat caps.
  static MeshData Cylinder(int segments);
  /// Capsule of diameter 1 and height 2 along y: two hemispheres of `hemisphereRings` rings joined by a band.
  static MeshData Capsule(int segments, int hemisphereRings);
  /// 1x1 square in x-z facing +y.
  static MeshData Plane();
};

}  // namespace engine
