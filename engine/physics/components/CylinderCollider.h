// A cylinder collider: a flat-ended round shape, radius and height both positive.
#pragma once

#include "engine/physics/components/UprightCollider.h"

namespace engine {

class CylinderCollider final : public UprightCollider {
 public:
  void Describe(FieldVisitor& v) override;
  ShapeDesc Shape() const override;
};

}  // namespace engine
