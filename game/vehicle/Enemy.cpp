/*
 * Turns a drawn vehicle into an enemy and switches it between resting and fighting. Initialize
 * takes over the parts of a finished body and adds a driver that is switched off; ActivateEnemy
 * later turns on physics and that driver. From the first frame the enemy listens to the game
 * manager, where either end of the level stops the driving, and to its core, whose death destroys
 * the joints in JointHolders. OnDestroy undoes those subscriptions.
 */
#include "game/vehicle/Enemy.h"

#include "engine/core/Scene.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Play.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/EnemyController.h"
#include "game/vehicle/MainPart.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace game {

void Enemy::Describe(engine::FieldVisitor& v) {
  ConnectedPart::Describe(v);
  v.Field("Connectors", *_connectors);
  v.Field("MainPart", MainPart, engine::Required);
  v.Field("_controller", _controller, engine::Required);
}

void Enemy::OnCreate() {
  // A template cannot point at the configuration record; the registry serves the same instance.
  if (!Config) Config = ServiceLocator::Config();
}

void Enemy::Initialize(PlayerConnectedPart& player,
                       const std::vector<engine::Ref<WheelConnectedPart>>& wheels) {
  Rb = player.Rb;
  Collider = player.Collider;
  // Copies of the body's lists: no joint is made after the launch has destroyed the initializers, so they can
  // no longer grow apart from the body's.
  ConnectedParts = player.ConnectedParts;
  JointHolders = player.JointHolders;
  // A pointer to the shared list, not a copy: spheres added or removed there later show up here
  // too, and Connectors is no longer read.
  _connectors = &Player()->SphereConnectors;
  EnemyController& driver = gameObject().AddComponent<EnemyController>();
  _controller = &driver;
  driver.MainPart = player.MainPart;
  MainPart = player.MainPart;
  Config = ServiceLocator::Config();
  // A wheel that no live joint holds is left out, so the driver starts only with wheels that are
  // attached to something.
  for (const auto& ref : wheels)
    if (WheelConnectedPart* w = ref.Get(); w && w->LiveHolderCount() > 0) driver.Wheels.emplace_back(w);
  gameObject().SetName("Enemy");
  // The driver must stay off while the vehicle rests; ActivateEnemy is what switches it on.
  driver.SetEnabled(false);
}

void Enemy::ChangeJointSettings() {
  if (!Config) return;
  for (auto& s : *_connectors) {
    SphereConnector* sphere = s.Get();
    if (!sphere) continue;
    for (auto& j : sphere->HingeJoints)
      if (engine::HingeJoint* joint = j.Get()) {
        joint->spring = {Config->SpringForce, Config->DampingForce, 0};
        joint->limits = {Config->MinLimit, Config->MaxLimit, 0, 0, 0};
      }
  }
}

void Enemy::OnFirstFrame() {
  GameManager* gm = ServiceLocator::GameManager();
  if (!gm) return;
  gm->OnFailed.Add(this, &Enemy::DeactivateEnemy);
  gm->OnComplete.Add(this, &Enemy::DeactivateEnemy);
  if (game::MainPart* core = MainPart.Get()) {
    core->OnDie.Add(this, &Enemy::DestroyConnections);
    // Kept apart from MainPart so that OnDestroy detaches from the very core it subscribed to,
    // even if MainPart is pointed elsewhere meanwhile.
    _subscribedCore = core;
  }
  _subscribed = true;
}

void Enemy::OnDestroy() {
  // Still false if the first frame never ran or found no game manager; then there is nothing to
  // detach.
  if (!_subscribed) return;
  if (GameManager* gm = ServiceLocator::GameManager(); gm && gm->IsAlive()) {
    gm->OnFailed.Remove(this, &Enemy::DeactivateEnemy);
    gm->OnComplete.Remove(this, &Enemy::DeactivateEnemy);
  }
  if (game::MainPart* core = _subscribedCore.Get()) core->OnDie.Remove(this, &Enemy::DestroyConnections);
}

void Enemy::ActivateEnemy() {
  for (auto& s : *_connectors)
    if (SphereConnector* sphere = s.Get()) sphere->EnablePhysics();
  if (engine::Collider* c = Collider.Get()) c->SetTrigger(false);
  if (EnemyController* driver = _controller.Get()) {
    // The camera centre is made before the driver is enabled, so its first step already has an
    // object to move.
    driver->AddFollowTarget();
    driver->SetEnabled(true);
  }
  scene().log().Emit(
      "enemy", {{"activated", gameObject().parent() ? gameObject().parent()->name() : gameObject().name()},
                {"spheres", _connectors->size()},
                {"wheels", _controller ? _controller->Wheels.size() : 0}});
}

void Enemy::DeactivateEnemy() {
  // The driver may have ended itself before the level does; the reference is then empty and
  // nothing is left to stop.
  if (EnemyController* driver = _controller.Get()) {
    driver->RemoveFollowTarget();
    driver->SetEnabled(false);
  }
}

void Enemy::DestroyConnections() {
  for (auto& j : JointHolders)
    if (engine::HingeJoint* joint = j.Get()) scene().Destroy(joint);
}

}  // namespace game
