// Shows the current level's enemy picture after every level start; and the money token that travels home.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/Container.h"

namespace game {

class LevelCreator;

class EnemyIcon : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;

 private:
  void ShowEnemyIcon();
  engine::Task ShowEnemyIconRoutine();
  LevelCreator* _levelCreator = nullptr;
  engine::Ref<engine::UiImage> _image;
  /// The words under the picture: as authored, or a challenger's name.
  engine::Ref<engine::Text> _caption;
  std::string _authoredCaption;
  float _authoredSize = 0;
};

}  // namespace game
