#include "game/ui/PauseControls.h"

#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"
#include "game/ui/UIMediator.h"

namespace game {

void PauseControls::Describe(engine::FieldVisitor& v) {
  // A pause with no panel or no resume button to show stands still for good.
  v.Field("_mediator", _mediator, engine::Required);
  v.Field("_pauseButton", _pauseButton, engine::Required);
  v.Field("_unPauseButton", _unPauseButton, engine::Required);
  v.Field("_restartButton", _restartButton, engine::Required);
  v.Field("_pausePanel", _pausePanel, engine::Required);
}

void PauseControls::ShowPanel(bool paused) {
  if (_pausePanel) _pausePanel->SetActive(paused);
  for (engine::Button* b : {_unPauseButton.Get(), _restartButton.Get()})
    if (b) b->gameObject().SetActive(paused);
  if (_pauseButton) _pauseButton->gameObject().SetActive(!paused);
  scene().log().Emit("ui", {{"control", "pausePanel"}, {"active", paused}});
}

void PauseControls::OnFirstFrame() {
  if (_pauseButton)
    _pauseButton->onClick.Add(
        this,
        [this] {
          // Over a result popup the level is over: a pause there would only offer a restart of it.
          if (_mediator && _mediator->ResultShown()) return;
          if (_mediator) _mediator->Pause();
          ShowPanel(true);
        },
        this);
  if (_unPauseButton)
    _unPauseButton->onClick.Add(
        this,
        [this] {
          if (_mediator) _mediator->UnPause();
          ShowPanel(false);
        },
        this);
  // The restart itself is the hub's (the same press as the drawing-phase restart); the start it raises
  // closes the panel.
  if (GameManager* gm = ServiceLocator::GameManager()) gm->OnStart.Add(this, &PauseControls::CloseOnStart);
}

// A start hides the pause button until the next launch (the hub does that), so only the panel is closed.
void PauseControls::CloseOnStart() {
  if (!_pausePanel || !_pausePanel->activeSelf()) return;
  _pausePanel->SetActive(false);
  scene().log().Emit("ui", {{"control", "pausePanel"}, {"active", false}});
}

}  // namespace game
