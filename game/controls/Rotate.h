// Scenery that spins at a constant rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

/// Spins its object at a constant rate (scenery).
class Rotate : public engine::Component {
 public:
  float speed = 1;
  engine::Vec3 eulerAngles{};
  void Describe(engine::FieldVisitor& v) override {
    v.Field("speed", speed);
    v.Field("eulerAngles", eulerAngles);
  }
  void OnFrame() override;
};

}  // namespace game
