// The collision shape of a body: its kind, its size and where it sits on the body.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class ShapeType { Sphere, Box, Capsule, Cylinder };

/// Describes a collider shape. Only the fields of the chosen type are read. Capsules and cylinders stand
/// along the body's local y axis and `height` is their full length, end to end (a capsule's caps included).
struct ShapeDesc {
  ShapeType type = ShapeType::Sphere;
  float radius = 0.5f;                 ///< Sphere, capsule, cylinder.
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  ///< Box.
  float height = 2.0f;                 ///< Capsule, cylinder.
  /// Offset of the shape from the body origin, in body space. The body's centre of mass stays at its origin.
  Vec3 center;

  static ShapeDesc Sphere(float r) { return {ShapeType::Sphere, r, {}, 0, {}}; }
  static ShapeDesc Box(Vec3 half) { return {ShapeType::Box, 0, half, 0, {}}; }
  static ShapeDesc Capsule(float r, float h) { return {ShapeType::Capsule, r, {}, h, {}}; }
  static ShapeDesc Cylinder(float r, float h) { return {ShapeType::Cylinder, r, {}, h, {}}; }
};

}  // namespace engine
