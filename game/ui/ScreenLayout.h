// The screen's text that follows the level, and the controls' places in landscape.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

/// Shows "Level N" (the saved level index plus one, as the analytics count) on its Text at every level start,
/// the first one included.
class LevelLabel : public engine::Component {
 public:
  void OnCreate() override;

 private:
  void Show();
  engine::Ref<engine::Text> _text;
};

/// Moves its rectangle to the authored landscape place while the screen is wider than tall, and back to the
/// place it was authored with otherwise, checked every frame so it follows a resized window. In landscape the
/// portrait places at the bottom centre would cover the vehicle (the joystick) and the wheel spots (Go!).
class LandscapePlace : public engine::Component {
 public:
  engine::Vec2 anchorMin{0.5f, 0}, anchorMax{0.5f, 0}, anchoredPosition{};
  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::RectTransform> _rect;
  engine::Vec2 _portraitMin{}, _portraitMax{}, _portraitPosition{};
  int _applied = -1;  // 0 portrait, 1 landscape, -1 not yet
};

}  // namespace game
