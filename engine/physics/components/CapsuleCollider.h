// A capsule collider: a height below twice the radius leaves a sphere.
#pragma once

#include "engine/physics/components/UprightCollider.h"

namespace engine {

class CapsuleCollider final : public UprightCollider {
 public:
  void Describe(FieldVisitor& v) override;
  ShapeDesc Shape() const override;
};

}  // namespace engine
