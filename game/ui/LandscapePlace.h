// A control's place in landscape, where the portrait place would cover the play.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// Moves its rectangle to the authored landscape place while the screen is wider than tall, and back to the
/// place it was authored with otherwise, checked every frame so it follows a resized window. In landscape the
/// portrait places at the bottom centre would cover the vehicle (the joystick) and the wheel spots (Go!).
class LandscapePlace : public engine::Component {
 public:
  engine::Vec2 anchorMin{0.5f, 0}, anchorMax{0.5f, 0}, anchoredPosition{};
  /// The size in landscape; (0, 0) keeps the portrait one.
  engine::Vec2 sizeDelta{};
  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::RectTransform> _rect;
  engine::Vec2 _portraitMin{}, _portraitMax{}, _portraitPosition{}, _portraitSize{};
  int _applied = -1;  // 0 portrait, 1 landscape, -1 not yet
};

}  // namespace game
