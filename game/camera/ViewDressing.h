// What makes motion and contact read at a glance while driving: the driving view's aim, a patterned ground,
// and a shadow under every part of every vehicle.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/components/MeshRenderer.h"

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

/// A scene component: draws the checker on the ground (whatever the level puts on layer 7) and keeps a round
/// shadow on the ground under each solid part of a vehicle in play (layers 8 to 11), darker and tighter the
/// closer the part is to the ground, so contact and height show from any angle.
class GroundShadows : public engine::Component {
 public:
  float gridSize = 1;
  float maxHeight = 3;  // higher parts cast none
  float darkness = 0.38f;
  void Describe(engine::FieldVisitor& v) override;
  void OnFrame() override;

 private:
  std::vector<engine::Ref<engine::MeshRenderer>> _pool;
};

}  // namespace game
