#include "engine/physics/components/BoxCollider.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/physics/components/BodyRules.h"

namespace engine {

using namespace physics_rules;

void BoxCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  // The world takes half the size: a size so small that its half rounds to zero is no size at all.
  RuledField(
      v, "size", size, [](Vec3 s) { return IsPositive(s * 0.5f); }, "must be positive on every axis");
}
ShapeDesc BoxCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Box(size * 0.5f);
  s.center = center;
  return s;
}

}  // namespace engine
