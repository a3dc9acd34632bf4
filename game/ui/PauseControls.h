// The pause and resume presses: time scale 0 with the pause panel shown, then back; and a restart from it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"

namespace game {

class UIMediator;

/// The UI hub offers Pause and UnPause but binds neither; this scene component does. The pause press shows
/// the panel with everything on it (the hub hides the resume button on each level start, so it is shown here
/// every time, not left as authored); resume and the panel's restart put the pause button back. Every level
/// start closes the panel, so a start never leaves the screen dimmed.
class PauseControls : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;

 private:
  void ShowPanel(bool paused);
  void CloseOnStart();

  engine::Ref<UIMediator> _mediator;
  engine::Ref<engine::Button> _pauseButton;
  engine::Ref<engine::Button> _unPauseButton;
  engine::Ref<engine::Button> _restartButton;
  engine::Ref<engine::GameObject> _pausePanel;
};

}  // namespace game
