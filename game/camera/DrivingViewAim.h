// The driving view's pose: behind the player's vehicle, looking ahead over it, inside the arena.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/camera/ArenaBounds.h"

namespace game {

class InputController;

/// On the driving view's object, whose virtual camera then shows the object's own pose. Each frame it stands
/// the object `distance` units (level plane) behind the vehicle's heading and `height` above its body, and
/// turns it to look ahead with the body `vehicleScreenHeight` of the screen up from the bottom edge (above
/// the on-screen joystick). The heading is where the rear wheels roll (the body's forward when none is
/// left), followed with a time constant of `turnTime` seconds and at most `turnRate` degrees a second.
///
/// The nearest live enemy (its driver's body), when it lies within `aheadAngle` degrees of the
/// heading, is brought into view: the look turns towards it (the camera stays behind the vehicle), and the
/// camera draws back, up to `maxDistance`, until both fit across the screen.
///
/// The camera never leaves the arena (`ArenaBounds` of the current level, less `wallMargin`): it comes in
/// along the heading instead. A piece of static scenery between the vehicle and the camera pulls the camera
/// in in front of it at once. Both let it out again over `releaseTime` seconds. While the view is not shown
/// it follows without smoothing, so the blend into it ends on a settled pose.
class DrivingViewAim : public engine::Component {
 public:
  float distance = 9;
  float height = 4.5f;
  float maxDistance = 14;
  float vehicleScreenHeight = 0.5f;
  float aheadAngle = 60;
  float turnTime = 0.25f;
  float turnRate = 240;
  float followTime = 0.08f;
  float releaseTime = 0.5f;
  float wallMargin = 0.6f;

  void Describe(engine::FieldVisitor& v) override;
  void OnFrame() override;

 private:
  std::optional<engine::Vec3> NearestEnemy(engine::Vec3 from) const;
  float ReachFor(engine::Vec3 focus, engine::Vec3 back, engine::Vec3 enemy, float halfWidthDegrees) const;
  float WallReach(engine::Vec3 focus, engine::Vec3 back) const;
  float ClearShare(engine::Vec3 from, engine::Vec3 to) const;
  void FindArena();

  engine::Ref<engine::GameObject> _body;
  engine::Ref<engine::GameObject> _arenaLevel;
  std::optional<ArenaBounds> _arena;
  bool _tracking = false;
  float _yaw = 0;
  float _lookOffset = 0;
  float _reach = 0;
  float _clear = 1;
  engine::Vec3 _focus{};
};

}  // namespace game
