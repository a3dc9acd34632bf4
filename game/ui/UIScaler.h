// A popup's root: scales in over its dimmer, closes at once.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/Ease.h"
#include "game/ui/DimedFader.h"

namespace game {

/// A popup's root: scales in from nothing over the dimmer; closes at once.
class UIScaler : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  /// Runs `before`, shows the popup and its dimmer, scales it in from zero, then runs `after`
  /// (either may be empty).
  void Show(const std::function<void()>& before = {}, const std::function<void()>& after = {});
  /// Hides the popup and its dimmer. Running tweens are not stopped.
  void Hide();

 private:
  float _time = 0.3f;
  float _scale = 1;
  engine::Ease _ease = engine::Ease::OutBack;
  engine::Ref<DimedFader> _effectManager;
};

}  // namespace game
