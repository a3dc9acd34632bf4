// Popup motion: scale-in over a fading dimmer, stars that pop in by rating, pulsing buttons, canvas match.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"

namespace game {

/// The dimming image behind a popup: fades in from transparent, hides at once.
class DimedFader : public engine::Component {
 public:
  float timeAnimate = 0.25f;
  engine::Ref<engine::UiImage> image;
  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void Show();
  void Hide();

 private:
  engine::Color _color{};
};

/// A popup's root: scales in from nothing over the dimmer; closes at once.
class UIScaler : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  /// Runs `before`, shows the popup and its dimmer, scales it in from zero, then runs `after` (either may be empty).
  void Show(const std::function<void()>& before = {}, const std::function<void()>& after = {});
  /// Hides the popup and its dimmer. Running tweens are not stopped.
  void Hide();

 private:
  float _time = 0.3f;
  float _scale = 1;
  engine::Ease _ease = engine::Ease::OutBack;
  engine::Ref<DimedFader> _effectManager;
};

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

/// Pulses its button for as long as it exists.
class ButtonScaler : public engine::Component {
 public:
  engine::Vec3 MaxScale{1.1f, 1.1f, 1.1f};
  engine::Ease Easing = engine::Ease::InOutSine;
  float time = 0.6f;
  void Describe(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;
};

/// Adapts the canvas match factor to the screen's shape, every frame, so it follows a resized window.
class UIStartScale : public engine::Component {
 public:
  void OnCreate() override;
  void OnFrame() override;
  static float MatchFor(float aspect) { return aspect < 0.5f ? 0.25f : 0.5f; }

 private:
  engine::Ref<engine::CanvasScaler> _scaler;
};

}  // namespace game
