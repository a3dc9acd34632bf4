/*
 * Ties the player's body to the level's outcome. On creation it registers itself as the body of
 * the player's vehicle and listens to its core. Defeat then comes by two routes: the core's OnDie
 * runs LoseLevel, or OnStep finds the vehicle unable to fight for too long.
 */
#include "game/vehicle/PlayerConnectedPart.h"

#include "engine/core/Scene.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Play.h"
#include "game/core/ServiceLocator.h"

namespace game {

// Empty when there is no player vehicle or its body is gone, so callers must test the result.
std::optional<engine::Vec3> PlayerBodyPosition() {
  PlayerVehicle* player = Player();
  PlayerConnectedPart* body = player ? player->PlayerConnectedPart.Get() : nullptr;
  if (!body) return std::nullopt;
  return body->transform().position();
}

void PlayerConnectedPart::Describe(engine::FieldVisitor& v) {
  ConnectedPart::Describe(v);
  v.Field("MainPart", MainPart);
}

std::vector<engine::Ref<SphereConnector>>& PlayerConnectedPart::Connections() {
  return Player()->SphereConnectors;
}

void PlayerConnectedPart::OnCreate() {
  // The body's template holds no configuration reference of its own here; the registry
  // serves the same instance.
  _config = ServiceLocator::Config();
  engine::Vec3 p = transform().position();
  p.x = _config->OffsetPositions.at(1);
  transform().SetPosition(p);
  Player()->PlayerConnectedPart = this;
  if (engine::Ref<game::MainPart> core = MainPart) {
    core->OnDie.Add(this, &PlayerConnectedPart::LoseLevel);
    _subscribedCore = core;
  }
}

void PlayerConnectedPart::OnDestroy() {
  if (game::MainPart* core = _subscribedCore.Get()) core->OnDie.Remove(this, &PlayerConnectedPart::LoseLevel);
}

void PlayerConnectedPart::OnStep() {
  PlayerVehicle* player = Player();
  if (!player || !InPlay()) {
    // Time spent out must not carry over between attempts: 2.9 s held when play stops would
    // otherwise end the next one almost at once.
    _out.Reset();
    return;
  }
  game::MainPart* core = _subscribedCore.Get();
  std::string_view out =
      _out.Step(ReadPosture(transform(), player->Wheels, core), scene().time().fixedDeltaTime);
  if (out.empty()) return;
  // This does not raise OnDie, so LoseLevel stays out of it and the failure is reported as "out",
  // not "core".
  NoteOut(gameObject(), core, out);
  if (GameManager* gm = ServiceLocator::GameManager()) gm->RaiseFailed("out", out);
}

void PlayerConnectedPart::LoseLevel() {
  // A core dying outside play neither breaks the joints nor fails the level.
  if (!InPlay()) return;
  for (auto& j : JointHolders)
    if (engine::HingeJoint* joint = j.Get()) scene().Destroy(joint);
  GameManager* gm = ServiceLocator::GameManager();
  game::MainPart* core = _subscribedCore.Get();
  if (gm) gm->RaiseFailed("core", core ? core->DeathCause() : "");
}

}  // namespace game
