/*
 * Adds a turn to the local rotation each frame, scaled by the frame's length.
 */
#include "game/controls/Rotate.h"

#include "engine/core/Scene.h"

namespace game {

void Rotate::OnFrame() {
  float dt = scene().time().deltaTime;
  if (speed == 0 || dt == 0) return;
  transform().SetLocalRotation(transform().localRotation() * engine::Quat::Euler(eulerAngles * (speed * dt)));
}

}  // namespace game
