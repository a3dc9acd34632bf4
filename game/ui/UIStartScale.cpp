/*
 * Each frame picks the canvas match factor from the camera's aspect: 0.46 gives 0.25, while 0.5 or
 * more gives 0.5.
 */
#include "game/ui/UIStartScale.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"

namespace game {

void UIStartScale::OnCreate() { _scaler = gameObject().GetComponent<engine::CanvasScaler>(); }

void UIStartScale::OnFrame() {
  engine::Camera* camera = scene().GetService<engine::Camera>();
  if (!camera || !_scaler) return;
  _scaler->matchWidthOrHeight = MatchFor(camera->aspect());
}

}  // namespace game
