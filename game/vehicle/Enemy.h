// An enemy vehicle's body: knows its spheres, core and driver; rests until the launch activates it, stops
// when the level ends, and lets go of the spheres tied to it when its core dies.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "game/vehicle/ConnectedPart.h"
#include "game/vehicle/IHitable.h"

namespace game {

class Config;
class EnemyController;
class MainPart;
class PlayerConnectedPart;
class SphereConnector;
class WheelConnectedPart;

class Enemy : public ConnectedPart, public IHitable {
 public:
  game::Config* Config = nullptr;
  /// The enemy's spheres as authored; Initialize points the enemy at the input controller's list instead.
  std::vector<engine::Ref<SphereConnector>> Connectors;
  engine::Ref<game::MainPart> MainPart;

  void Describe(engine::FieldVisitor& v) override;
  std::vector<engine::Ref<SphereConnector>>& Connections() override { return *_connectors; }
  EnemyController* Controller() const { return _controller.Get(); }

  /// Takes over a drawn vehicle: the body's rigid body, collider, joint lists and core, the input
  /// controller's sphere list itself, and a new, switched-off driver holding those wheels that a joint holds.
  void Initialize(PlayerConnectedPart& player, const std::vector<engine::Ref<WheelConnectedPart>>& wheels);
  /// Re-applies the configured spring and limits to the joints between the enemy's spheres. The game never
  /// calls it: an enemy plays with the joints its file was exported with.
  void ChangeJointSettings();
  /// Puts the enemy into play: spheres get physics, the body turns solid, the driver starts.
  void ActivateEnemy();
  /// Stops the driving (level failed or complete); the vehicle is left to physics.
  void DeactivateEnemy();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void DestroyConnections();

  engine::Ref<EnemyController> _controller;
  std::vector<engine::Ref<SphereConnector>>* _connectors = &Connectors;
  engine::Ref<game::MainPart> _subscribedCore;
  bool _subscribed = false;
};

}  // namespace game
