/*
 * Reads a box collider's authored fields and builds its shape in object space, turning whole edge
 * lengths into half extents: size 2 gives 1.
 */
#include "engine/physics/components/BoxCollider.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/physics/components/BodyRules.h"

namespace engine {

using namespace physics_rules;

void BoxCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  RuledField(v, "size", size, Positive, "must be positive on every axis");
}
ShapeDesc BoxCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Box(size * 0.5f);
  s.center = center;
  return s;
}

}  // namespace engine
