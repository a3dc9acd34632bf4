#include "app/game/Chase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "game/core/Config.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/EnemyController.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace app {

namespace {

// Where the player's vehicle is (its body, else the mean of its wheels) and which way its front wheels point:
// the stick turns the front wheels by a step's worth of degrees per step, so the chase aims the wheels.
std::optional<std::pair<engine::Vec3, engine::Vec3>> PlayerPose() {
  game::InputController* input = game::ServiceLocator::InputController();
  if (!input) return std::nullopt;
  engine::Vec3 sum{}, forward{};
  size_t n = 0;
  for (const auto& w : input->Wheels)
    if (w) {
      sum += w->transform().position();
      ++n;
      if (w->IsFrontWheel && forward == engine::Vec3{}) forward = w->transform().forward();
    }
  game::PlayerConnectedPart* body = input->PlayerConnectedPart.Get();
  if (forward == engine::Vec3{} && body) forward = body->transform().forward();
  if (body) return std::pair{body->transform().position(), forward};
  if (n == 0) return std::nullopt;
  return std::pair{sum / float(n), forward};
}

}  // namespace

std::optional<engine::Vec2> ChaseStick(const engine::Scene& scene, float throttle) {
  auto pose = PlayerPose();
  if (!pose) return std::nullopt;
  // Named copies, not a structured binding: clang 14 (the fuzz build) cannot capture a binding in a lambda.
  const engine::Vec3 at = pose->first;
  engine::Vec3 forward = pose->second;
  std::optional<engine::Vec3> target;
  float best = 0;
  auto consider = [&](engine::Vec3 p) {
    float d = (p - at).Length();
    if (!target || d < best) {
      target = p;
      best = d;
    }
  };
  for (const auto& c : game::EnemyController::Controllers())
    if (c && c->OwnerScene() == &scene) consider(c->transform().position());
  if (!target)
    for (game::Enemy* e : scene.FindAll<game::Enemy>()) consider(e->transform().position());
  if (!target) return std::nullopt;
  engine::Vec3 to = *target - at;
  // Backing up, each driven wheel runs backwards along its own heading: aim the back of the
  // wheels at the enemy.
  if (throttle < 0) forward = forward * -1.0f;
  float heading = std::atan2(forward.x, forward.z), bearing = std::atan2(to.x, to.z);
  float delta = (bearing - heading) * 180.0f / float(M_PI);
  while (delta > 180) delta -= 360;
  while (delta < -180) delta += 360;
  game::Config* config = game::ServiceLocator::Config();
  float fullLock = config && config->RotateSpeed > 0 ? config->RotateSpeed : 5.0f;
  float steer = std::clamp(delta / fullLock, -1.0f, 1.0f);
  return engine::Vec2{steer, throttle};
}

std::optional<engine::Vec2> Chaser::Stick(const engine::Scene& scene, float throttle) {
  std::optional<engine::Vec2> chase = ChaseStick(scene, throttle);
  game::InputController* input = game::ServiceLocator::InputController();
  auto pose = PlayerPose();
  if (!chase || !pose || !input || input->GamePhase() != game::GamePhase::Playing || throttle == 0) {
    Reset();
    return chase;
  }
  const double now = scene.time().gameTime;
  if (now < backUntil_) return back_;
  if (!watching_ || (pose->first - anchor_).Length() > StuckDistance) {
    watching_ = true;
    anchor_ = pose->first;
    anchorTime_ = now;
  } else if (now - anchorTime_ > StuckSeconds) {
    // Out the way it came, turning away from what held it.
    back_ = {chase->x >= 0 ? -1.0f : 1.0f, -throttle};
    backUntil_ = now + BackSeconds;
    watching_ = false;
    return back_;
  }
  return chase;
}

}  // namespace app
