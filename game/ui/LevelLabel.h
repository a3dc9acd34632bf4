// The screen's "Level N", following the level.
#pragma once

#include "engine/core/Component.h"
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

}  // namespace game
