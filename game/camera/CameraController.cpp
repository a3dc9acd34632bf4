/*
 * Swaps between two virtual cameras as the level moves from preparation to play. The game
 * manager's start event switches the main view off, poses this object and, a frame later, switches
 * the prepare view on; its playing event reverses the two.
 */
#include "game/camera/CameraController.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"

namespace game {

void CameraController::Describe(engine::FieldVisitor& v) {
  // Only the target group is marked required; either view may be left unset, since its uses check
  // for null.
  v.Field("_targetGroup", _targetGroup, engine::Required);
  v.Field("_mainCamera", _mainCamera);
  v.Field("_prepareCamera", _prepareCamera);
  v.Field("_onPreparePhasePosition", _onPreparePhasePosition);
  v.Field("_onPreparePhaseAngle", _onPreparePhaseAngle);
}

void CameraController::OnCreate() {
  _config = ServiceLocator::Config();
  _camera = gameObject().GetComponent<engine::Camera>();
  GameManager* gm = ServiceLocator::GameManager();
  gm->OnStart.Add(this, &CameraController::OnStart);
  gm->OnPlaying.Add(this, &CameraController::OnPlay);
}

void CameraController::OnStart() { StartRoutine(); }

engine::Task CameraController::StartRoutine() {
  if (_mainCamera) _mainCamera->SetEnabled(false);
  transform().SetPosition(_onPreparePhasePosition);
  transform().SetEulerAngles(_onPreparePhaseAngle);
  // The new pose gets one frame to take effect before the prepare view turns on.
  co_await engine::NextFrame();
  if (_prepareCamera) _prepareCamera->SetEnabled(true);
}

void CameraController::OnPlay() {
  if (_prepareCamera) _prepareCamera->SetEnabled(false);
  if (_mainCamera) _mainCamera->SetEnabled(true);
}

}  // namespace game
