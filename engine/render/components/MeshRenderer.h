// What an object looks like: a lit primitive mesh with a colour.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

enum class MeshShape { Sphere, Box, Cylinder, Capsule, Plane };
inline constexpr std::string_view MeshShapeNames[] = {"Sphere", "Box", "Cylinder", "Capsule", "Plane"};

/// Drawn when enabled and its object active. The mesh has unit size (sphere diameter 1, box edge 1,
/// cylinder and capsule 1 wide and 2 high), scaled by `size` and then by the object's transform.
class MeshRenderer : public Component {
 public:
  MeshShape mesh = MeshShape::Sphere;
  Color color{1, 1, 1, 1};
  Vec3 size{1, 1, 1};
  Vec3 offset{};
  /// Side of the world-space checker on its upward faces; 0 for none (see MeshInstance::grid).
  float grid = 0;
  void Describe(FieldVisitor& v) override {
    v.Field("mesh", mesh, MeshShapeNames);
    v.Field("color", color);
    v.Field("size", size);
    v.Field("offset", offset);
    v.Field("grid", grid);
  }
};

}  // namespace engine
