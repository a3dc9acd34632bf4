// The driving view's aim: from the player towards the enemies, turning smoothly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

/// On the driving view's object. The view frames its target group (the player's centre and the enemies')
/// along its object's forward; this turns that forward, about the vertical, to point from the player to the
/// enemies (or along the body when none is left), pitched `pitch` degrees down, so the camera stands behind
/// the player looking at what lies ahead instead of down on the ground from a fixed side. It turns at most
/// `turnRate` degrees a second, and holds still while the player and the enemies are closer than
/// `holdDistance` (their line then swings wildly).
class DrivingViewAim : public engine::Component {
 public:
  float pitch = 24;
  float turnRate = 90;
  float holdDistance = 2.5f;
  void Describe(engine::FieldVisitor& v) override;
  void OnFrame() override;

 private:
  bool _aimed = false;
  float _yaw = 0;
};

}  // namespace game
