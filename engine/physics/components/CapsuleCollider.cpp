/*
 * Checks a capsule's authored radius and height and turns them into a shape offset by the shared
 * centre.
 */
#include "engine/physics/components/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/AuthoredCheck.h"
#include "engine/physics/components/BodyRules.h"

namespace engine {

using namespace physics_rules;

void CapsuleCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  RuledField(v, "radius", radius, Positive, MustBePositive);
  RuledField(v, "height", height, NonNegative, MustNotBeNegative);  // below 2 x radius it is a sphere
}
ShapeDesc CapsuleCollider::Shape() const {
  // The height never drops below the diameter: radius 0.5 with height 0.6 is built as height 1.
  ShapeDesc s = ShapeDesc::Capsule(radius, std::max(height, 2 * radius));
  s.center = center;
  return s;
}

}  // namespace engine
