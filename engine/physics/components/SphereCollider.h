// A sphere collider: a ball of `radius` about the centre.
#pragma once

#include "engine/physics/components/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  void Describe(FieldVisitor& v) override;
  ShapeDesc Shape() const override;
};

}  // namespace engine
