// The canvas match factor, following the screen's shape.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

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
