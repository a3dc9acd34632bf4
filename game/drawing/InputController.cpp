#include "game/drawing/InputController.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "game/camera/CameraController.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"

namespace game {

void InputController::Describe(engine::FieldVisitor& v) {
  v.Field("_joystick", _joystick);
  v.Field("_linePrefab", _linePrefab);
  v.Field("_layerMask", _layerMask);
}

void InputController::Construct(GameManager* gameManager, Config* config) {
  _gameManager = gameManager;
  Subscribe(true);
  _config = config;
}

void InputController::Inject(Container& c) { Construct(&c.Resolve<GameManager>(), &c.Resolve<Config>()); }

void InputController::Subscribe(bool on) {
  if (!_gameManager || subscribed_ == on) return;
  subscribed_ = on;
  GameManager& gm = *_gameManager;
  if (on) {
    gm.OnPreparePhase.Add(this, &InputController::Enable);
    gm.OnPreparePhase.Add(this, &InputController::PreparePhase);
    gm.OnPlaying.Add(this, &InputController::PlayingPhase);
    gm.OnStart.Add(this, &InputController::Disable);
    gm.OnStart.Add(this, &InputController::RemoveFollowMember);
    gm.OnFailed.Add(this, &InputController::Disable);
    gm.OnComplete.Add(this, &InputController::Disable);
    gm.OnFailed.Add(this, &InputController::CompletePhase);
    gm.OnComplete.Add(this, &InputController::CompletePhase);
    gm.OnRestart.Add(this, &InputController::CompletePhase);
  } else {
    gm.OnPreparePhase.Remove(this, &InputController::Enable);
    gm.OnPreparePhase.Remove(this, &InputController::PreparePhase);
    gm.OnPlaying.Remove(this, &InputController::PlayingPhase);
    gm.OnStart.Remove(this, &InputController::Disable);
    gm.OnStart.Remove(this, &InputController::RemoveFollowMember);
    gm.OnFailed.Remove(this, &InputController::Disable);
    gm.OnComplete.Remove(this, &InputController::Disable);
    gm.OnFailed.Remove(this, &InputController::CompletePhase);
    gm.OnComplete.Remove(this, &InputController::CompletePhase);
    gm.OnRestart.Remove(this, &InputController::CompletePhase);
  }
}

void InputController::OnCreate() { _camera = scene().GetService<engine::Camera>(); }

void InputController::OnDestroy() { Subscribe(false); }

void InputController::UnPause() { scene().time().timeScale = 1; }

void InputController::SetPhase(game::GamePhase phase) {
  _phase = phase;
  scene().log().Emit("phase", {{"phase", ToString(phase)}});
}

void InputController::OnStep() {
  switch (_phase) {
    case GamePhase::Playing: DrivingStep(); break;
    case GamePhase::Prepare: DrawingStep(); break;
    case GamePhase::Complete:
    case GamePhase::None: break;
  }
}

void InputController::Enable() { SetEnabled(true); }

void InputController::Disable() {
  if (engine::Joystick* j = _joystick.Get()) j->gameObject().SetActive(false);
  SetEnabled(false);
}

void InputController::RemoveFollowMember() {
  if (engine::GameObject* center = PlayerCenter.Get())
    if (CameraController* cc = ServiceLocator::CameraController()) cc->TargetGroup()->RemoveMember(center);
}

void InputController::CompletePhase() { SetPhase(GamePhase::Complete); }

void InputController::PreparePhase() {
  if (engine::Joystick* j = _joystick.Get()) j->Release();
  Wheels.clear();
  SphereConnectors.clear();
  _currentLines.clear();
  SetPhase(GamePhase::Prepare);
}

void InputController::PlayingPhase() { Launch(); }

}  // namespace game
