#include "game/ui/PauseControls.h"

#include "engine/core/Scene.h"
#include "game/ui/UIMediator.h"

namespace game {

void PauseControls::Describe(engine::FieldVisitor& v) {
  v.Field("_mediator", _mediator);
  v.Field("_pauseButton", _pauseButton);
  v.Field("_unPauseButton", _unPauseButton);
  v.Field("_pausePanel", _pausePanel);
}

void PauseControls::OnFirstFrame() {
  if (_pauseButton)
    _pauseButton->onClick.Add(this, [this] {
      if (_mediator) _mediator->Pause();
      if (_pauseButton) _pauseButton->gameObject().SetActive(false);
      if (_pausePanel) _pausePanel->SetActive(true);
      scene().log().Emit("ui", {{"control", "pausePanel"}, {"active", true}});
    }, this);
  if (_unPauseButton)
    _unPauseButton->onClick.Add(this, [this] {
      if (_mediator) _mediator->UnPause();
      if (_pausePanel) _pausePanel->SetActive(false);
      if (_pauseButton) _pauseButton->gameObject().SetActive(true);
      scene().log().Emit("ui", {{"control", "pausePanel"}, {"active", false}});
    }, this);
}

}  // namespace game
