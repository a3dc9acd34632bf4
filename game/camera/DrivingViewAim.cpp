/*
 * Turns this object about the vertical each frame so its forward points from the player to the
 * weighted centre of the other group members. The yaw is kept between frames and approaches its
 * goal at a limited rate; losing the player or the group clears it, so the next valid aim snaps
 * into place.
 */
#include "game/camera/DrivingViewAim.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/TargetGroup.h"
#include "engine/core/Scene.h"
#include "game/camera/CameraController.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/PlayerConnectedPart.h"

namespace game {

namespace {

float YawOf(engine::Vec3 d) { return std::atan2(d.x, d.z) * engine::Rad2Deg; }

// Brings an angle into -180 up to but not including 180: 190 becomes 370, then 10, then -170. The
// extra 360 is needed because fmod keeps the sign of a negative input.
float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  return (a < 0 ? a + 360.0f : a) - 180.0f;
}

}  // namespace

void DrivingViewAim::Describe(engine::FieldVisitor& v) {
  v.Field("pitch", pitch);
  v.Field("turnRate", turnRate);
  v.Field("holdDistance", holdDistance);
}

void DrivingViewAim::OnFrame() {
  CameraController* cc = ServiceLocator::CameraController();
  InputController* input = ServiceLocator::InputController();
  engine::GameObject* player = input ? input->PlayerCenter.Get() : nullptr;
  engine::TargetGroup* group = cc ? cc->TargetGroup() : nullptr;
  if (!player || !group) {
    _aimed = false;
    return;
  }
  engine::Vec3 from = player->transform().position();
  engine::Vec3 sum{};
  float weight = 0;
  for (const auto& m : group->members())
    if (engine::GameObject* o = m.target.Get(); o && o != player && m.weight > 0) {
      sum += o->transform().position() * m.weight;
      weight += m.weight;
    }
  engine::Vec3 ahead{};
  // Dividing by the summed weight is safe only here; with no weighted target left, the body's own
  // forward is used.
  if (weight > 0) {
    ahead = sum / weight - from;
  } else if (PlayerConnectedPart* body = input->PlayerConnectedPart.Get()) {
    ahead = body->transform().rotation() * engine::Vec3::Forward();
  }
  ahead.y = 0;
  bool hold = weight > 0 && ahead.Length() < holdDistance;
  if (ahead.SqrLength() > 1e-6f && !hold) {
    float want = YawOf(ahead);
    if (!_aimed) {
      _yaw = want;
      _aimed = true;
    } else {
      float step = turnRate * scene().time().deltaTime;
      // Wrapping the difference takes the short way round: from 170 to -170 it is 20, not -340. At
      // 90 degrees a second and a 0.02 s frame, the step is 1.8, giving 171.8.
      _yaw = WrapDegrees(_yaw + std::clamp(WrapDegrees(want - _yaw), -step, step));
    }
  }
  if (_aimed) transform().SetRotation(engine::Quat::Euler(pitch, _yaw, 0));
}

}  // namespace game
