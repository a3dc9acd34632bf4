#include "game/camera/DrivingViewAim.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"
#include "game/core/LevelCreator.h"
#include "game/core/Play.h"
#include "game/core/ServiceLocator.h"
#include "game/vehicle/EnemyController.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace game {

namespace {

// Scenery the camera must not stand behind: the assembly layer (walls, pillars) and the ground's ramps.
constexpr uint32_t SceneryMask = (1u << 0) | (1u << 7);
// The camera's least distance from what would hide the body, and the shortest boom it looks along.
constexpr float ObstacleGap = 0.4f, MinBoom = 1.5f;
// The share of half the screen's width the vehicle may stand off centre, and the enemy on the other side.
constexpr float VehicleOffCentre = 0.5f, EnemyOffCentre = 0.85f;

float YawOf(engine::Vec3 d) { return std::atan2(d.x, d.z) * engine::Rad2Deg; }

// Brings an angle into -180 up to but not including 180: 190 becomes 370, then 10, then -170. The
// extra 360 is needed because fmod keeps the sign of a negative input.
float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  return (a < 0 ? a + 360.0f : a) - 180.0f;
}

engine::Vec3 Level(engine::Vec3 v) { return {v.x, 0, v.z}; }

engine::Vec3 Back(float yawDegrees) {
  return {-std::sin(yawDegrees * engine::Deg2Rad), 0, -std::cos(yawDegrees * engine::Deg2Rad)};
}

/// Share of a gap closed in `dt` by exponential smoothing with time constant `seconds`.
float Approach(float seconds, float dt) { return seconds <= 0 ? 1.0f : 1.0f - std::exp(-dt / seconds); }

// Where the vehicle heads, in the level plane: where its rear wheels roll, else its body's forward.
std::optional<engine::Vec3> HeadingOf(const PlayerVehicle& player, const PlayerConnectedPart& body) {
  engine::Vec3 rolling{};
  for (const auto& w : player.Wheels)
    if (w && !w->IsFrontWheel) rolling += w->RollingDirection();
  if (Level(rolling).Length() > 1e-2f) return Level(rolling).Normalized();
  engine::Vec3 forward = Level(body.transform().forward());
  if (forward.Length() > 1e-2f) return forward.Normalized();
  return std::nullopt;
}

}  // namespace

void DrivingViewAim::Describe(engine::FieldVisitor& v) {
  auto notNegative = [](float x) { return x >= 0 && std::isfinite(x); };
  auto share = [](float x) { return x > 0 && x < 1; };
  float lo = distance, hi = maxDistance;
  v.Field("distance", distance);
  engine::RuledField(v, "height", height, notNegative, "must not be negative");
  v.Field("maxDistance", maxDistance);
  if (!engine::CheckAuthored(v, distance > 0 && maxDistance >= distance && std::isfinite(maxDistance),
                             {distance > 0 ? "maxDistance" : "distance"},
                             "breaks the rule 0 < distance <= maxDistance")) {
    distance = lo;
    maxDistance = hi;
  }
  engine::RuledField(v, "vehicleScreenHeight", vehicleScreenHeight, share, "must lie between 0 and 1");
  engine::RuledField(
      v, "aheadAngle", aheadAngle, [](float a) { return a >= 0 && a <= 180; }, "must lie in 0..180");
  engine::RuledField(v, "turnTime", turnTime, notNegative, "must not be negative");
  engine::RuledField(
      v, "turnRate", turnRate, [](float r) { return r > 0 && std::isfinite(r); }, "must be positive");
  engine::RuledField(v, "followTime", followTime, notNegative, "must not be negative");
  engine::RuledField(v, "releaseTime", releaseTime, notNegative, "must not be negative");
  engine::RuledField(v, "wallMargin", wallMargin, notNegative, "must not be negative");
}

std::optional<engine::Vec3> DrivingViewAim::NearestEnemy(engine::Vec3 from) const {
  std::optional<engine::Vec3> nearest;
  // The live drivers sit on their vehicles' bodies: a torn enemy is where its body is, not its wheels.
  for (const auto& c : EnemyController::Controllers()) {
    if (!c || c->OwnerScene() != &scene()) continue;
    engine::Vec3 p = c->transform().position();
    if (!nearest || (p - from).SqrLength() < (*nearest - from).SqrLength()) nearest = p;
  }
  return nearest;
}

// The boom length at which the vehicle and the enemy fit side by side across the screen.
float DrivingViewAim::ReachFor(engine::Vec3 focus, engine::Vec3 back, engine::Vec3 enemy,
                               float halfWidthDegrees) const {
  const float fits = (VehicleOffCentre + EnemyOffCentre) * halfWidthDegrees;
  float reach = distance;
  for (; reach < maxDistance; reach += 0.5f) {
    engine::Vec3 eye = focus + back * reach;
    if (std::fabs(WrapDegrees(YawOf(enemy - eye) - YawOf(focus - eye))) <= fits) break;
  }
  return std::min(reach, maxDistance);
}

// How far the camera may stand back along `back` from `focus` without leaving the arena.
float DrivingViewAim::WallReach(engine::Vec3 focus, engine::Vec3 back) const {
  if (!_arena) return maxDistance;
  float reach = maxDistance;
  auto limit = [&](float at, float step, float lo, float hi) {
    if (step < -1e-4f) reach = std::min(reach, (at - (lo + wallMargin)) / -step);
    if (step > 1e-4f) reach = std::min(reach, (hi - wallMargin - at) / step);
  };
  limit(focus.x, back.x, _arena->minX, _arena->maxX);
  limit(focus.z, back.z, _arena->minZ, _arena->maxZ);
  return std::max(reach, 0.0f);
}

// The share of the way from `from` to `to` that no static scenery blocks, less a gap before what blocks it.
float DrivingViewAim::ClearShare(engine::Vec3 from, engine::Vec3 to) const {
  auto* physics = scene().GetService<engine::PhysicsSystem>();
  float length = (to - from).Length();
  if (!physics || length < 1e-3f) return 1;
  engine::Vec3 dir = (to - from) / length;
  float travelled = 0;
  // Vehicles (anything moved by a rigid body) are looked through: only what stands still hides the player.
  for (int tries = 0; tries < 8 && travelled < length; ++tries) {
    auto hit = physics->Raycast({from + dir * travelled, dir}, length - travelled, SceneryMask);
    if (!hit) return 1;
    travelled += hit->distance;
    if (!hit->collider->gameObject().GetComponentInParent<engine::RigidBody>())
      return std::max(travelled - ObstacleGap, 0.0f) / length;
    travelled += 0.02f;
  }
  return 1;
}

void DrivingViewAim::FindArena() {
  LevelCreator* creator = ServiceLocator::LevelCreator();
  LevelPrefab* level = creator ? creator->CurrentLevel() : nullptr;
  engine::GameObject* root = level ? &level->gameObject() : nullptr;
  engine::Ref<engine::GameObject> current(root);
  if (current.Id() == _arenaLevel.Id()) return;  // the walls stand still: read once a level
  _arenaLevel = current;
  _arena = root ? ArenaBounds::Of(*root) : std::nullopt;
}

void DrivingViewAim::OnFrame() {
  PlayerVehicle* player = Player();
  PlayerConnectedPart* body = player ? player->PlayerConnectedPart.Get() : nullptr;
  if (!body) {
    _tracking = false;  // nothing to follow: the view stays where it was
    return;
  }
  FindArena();
  const auto* view = gameObject().GetComponent<engine::VirtualCamera>();
  const bool snap = !_tracking || &body->gameObject() != _body.Get() || !view || !view->IsActiveAndEnabled();
  _body.Reset(&body->gameObject());
  const float dt = scene().time().deltaTime;

  engine::Vec3 focus = body->transform().position();
  _focus = snap ? focus : engine::Lerp(_focus, focus, Approach(followTime, dt));
  if (auto heading = HeadingOf(*player, *body)) {
    float want = YawOf(*heading);
    if (snap) {
      _yaw = want;
    } else {
      float turn = WrapDegrees(want - _yaw) * Approach(turnTime, dt), most = turnRate * dt;
      _yaw = WrapDegrees(_yaw + std::clamp(turn, -most, most));
    }
  }

  const engine::Camera* main = scene().GetService<engine::Camera>();
  // A screen narrower than the camera's least aspect still shows that aspect's width.
  const float aspect = main ? std::max(main->aspect(), main->minAspect())
                            : engine::Camera::DefaultScreenSize.x / engine::Camera::DefaultScreenSize.y;
  const float tanHalfHeight = std::tan(0.5f * (view ? view->fieldOfView() : 50.0f) * engine::Deg2Rad);
  const float halfWidth = std::atan(tanHalfHeight * aspect) * engine::Rad2Deg;

  // The boom: behind the heading, drawn back for an enemy ahead, kept inside the walls.
  const engine::Vec3 back = Back(_yaw), ahead = back * -1.0f;
  std::optional<engine::Vec3> enemy = NearestEnemy(_focus);
  bool enemyAhead = false;
  if (enemy) {
    engine::Vec3 to = Level(*enemy - _focus);
    enemyAhead =
        to.Length() > 0.5f && engine::Dot(to.Normalized(), ahead) >= std::cos(aheadAngle * engine::Deg2Rad);
  }
  float reach = enemyAhead ? ReachFor(_focus, back, *enemy, halfWidth) : distance;
  reach = std::min(reach, WallReach(_focus, back));
  if (snap || reach < _reach)
    _reach = snap ? reach : _reach + (reach - _reach) * Approach(followTime, dt);
  else
    _reach += (reach - _reach) * Approach(releaseTime, dt);
  _reach = std::min(_reach, WallReach(_focus, back));

  // Nearer the walls it comes down as it comes in, so that it looks at the vehicle from the same angle.
  const float rise = height * std::clamp(_reach / distance, 0.5f, 1.0f);
  engine::Vec3 eye = _focus + back * _reach + engine::Vec3{0, rise, 0};
  float clear = ClearShare(_focus, eye);
  _clear = snap || clear < _clear ? clear : _clear + (clear - _clear) * Approach(releaseTime, dt);
  eye = _focus + (eye - _focus) * _clear;
  // Pulled in right behind the vehicle it rises instead, up to looking down on it from above.
  if (float boom = (eye - _focus).Length(); boom < MinBoom) eye.y += rise * (1.0f - boom / MinBoom);
  if (_arena) eye = _arena->Clamp(eye, 0.5f * wallMargin);

  // The look: the body at its height on the screen, turned towards an enemy ahead so that both show.
  engine::Vec3 toBody = _focus - eye;
  float yaw = Level(toBody).Length() > 1e-3f ? YawOf(toBody) : _yaw;
  float offset = 0;
  if (enemyAhead) {
    float apart = WrapDegrees(YawOf(*enemy - eye) - yaw);
    float most = VehicleOffCentre * halfWidth;
    offset = std::clamp(0.5f * apart, -most, most);
  }
  _lookOffset = snap ? offset : _lookOffset + (offset - _lookOffset) * Approach(turnTime, dt);
  float down = std::atan2(-toBody.y, Level(toBody).Length()) * engine::Rad2Deg;
  // Pulled in (a wall behind it), the parts nearest the camera drop down the screen: the body goes up to
  // keep them above the joystick.
  const float screenHeight =
      std::min(0.9f, vehicleScreenHeight + 0.15f * std::clamp(1.0f - _reach / distance, 0.0f, 1.0f));
  float below = std::atan((0.5f - screenHeight) * 2.0f * tanHalfHeight) * engine::Rad2Deg;
  float pitch = std::clamp(down - below, -20.0f, 85.0f);
  transform().SetPositionAndRotation(eye, engine::Quat::Euler(pitch, yaw + _lookOffset, 0));
  _tracking = true;
}

}  // namespace game
