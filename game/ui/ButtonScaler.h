// A button that pulses to draw the eye.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/Ease.h"

namespace game {

/// Pulses its button for as long as it exists.
class ButtonScaler : public engine::Component {
 public:
  engine::Vec3 MaxScale{1.1f, 1.1f, 1.1f};
  engine::Ease Easing = engine::Ease::InOutSine;
  float time = 0.6f;
  void Describe(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;
};

}  // namespace game
