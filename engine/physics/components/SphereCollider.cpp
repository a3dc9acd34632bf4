/*
 * Checks a sphere's authored radius and builds its shape, moved by the shared centre offset;
 * scaling is left to BuildBody.
 */
#include "engine/physics/components/SphereCollider.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/physics/components/BodyRules.h"

namespace engine {

using namespace physics_rules;

void SphereCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  RuledField(v, "radius", radius, Positive, MustBePositive);
}
ShapeDesc SphereCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Sphere(radius);
  s.center = center;
  return s;
}

}  // namespace engine
