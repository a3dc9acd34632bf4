// A driver that plays the tutorial hints one after another, endlessly, for trying them out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/Tutorial.h"

namespace game {

/// On its first frame starts a routine that cycles every 15 s of game time: the UI pointing hint at
/// `_handUiTarget` (3 s), the motion hint the configuration's `TutorialType` names (3 s), the 3D pointing
/// hint at `_hand3dTarget` (3 s), the tap (6 s). The routine belongs to this component: it holds while the
/// game is paused and ends when the component is destroyed. All three references belong to the scene.
class TestTutorial : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;

 private:
  engine::Task ShowHints();

  engine::Ref<Tutorial> _tutorial;
  engine::Ref<engine::RectTransform> _handUiTarget;
  engine::Ref<engine::GameObject> _hand3dTarget;
};

}  // namespace game
