// A box collider: `size` is the whole edge length on each axis.
#pragma once

#include "engine/physics/components/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};
  void Describe(FieldVisitor& v) override;
  ShapeDesc Shape() const override;
};

}  // namespace engine
