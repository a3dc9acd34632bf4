/*
 * Checks a cylinder's authored radius and height and builds its shape; the height is not clamped
 * to the diameter, so radius 1 with height 0.2 makes a flat disc.
 */
#include "engine/physics/components/CylinderCollider.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/physics/components/BodyRules.h"

namespace engine {

using namespace physics_rules;

void CylinderCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  RuledField(v, "radius", radius, Positive, MustBePositive);
  RuledField(v, "height", height, Positive, MustBePositive);
}
ShapeDesc CylinderCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Cylinder(radius, height);
  s.center = center;
  return s;
}

}  // namespace engine
