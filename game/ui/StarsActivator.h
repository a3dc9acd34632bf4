// The complete popup's stars, shown by rating and popping in one after another.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"

namespace game {

/// The complete popup's stars: up to three, popping in one after another.
class StarsActivator : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  /// Shows 3 stars above 0.75, 2 above 0.5, 1 above 0.25, else none (the panel is shown in any case).
  void ShowStars(float progress);
  void HideStars();
  static int StarCount(float progress);

 private:
  std::vector<engine::Ref<engine::GameObject>> _stars;
  engine::Ref<engine::GameObject> _starsPanel;
  engine::Ease _ease = engine::Ease::OutBack;
  float _duration = 0.3f;
  engine::SequenceHandle _sequence;
};

}  // namespace game
