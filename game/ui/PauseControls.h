// The pause and resume presses: time scale 0 with the resume panel shown, then back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"

namespace game {

class UIMediator;

/// The UI hub offers Pause and UnPause but binds neither; this scene component does, and swaps the pause
/// button for the resume panel while the game stands still.
class PauseControls : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;

 private:
  engine::Ref<UIMediator> _mediator;
  engine::Ref<engine::Button> _pauseButton;
  engine::Ref<engine::Button> _unPauseButton;
  engine::Ref<engine::GameObject> _pausePanel;
};

}  // namespace game
