// An enemy vehicle's driver: random steering and throttle redrawn at set intervals drive its grounded front
// wheels; it keeps a camera centre, drops wheels that came loose, and ends itself when its core dies, its
// last wheel is gone or the vehicle is out of the fight (OutRule). The level is complete when the last live
// driver ends itself in play.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/core/GamePhase.h"
#include "game/vehicle/OutRule.h"

namespace game {

class Config;
class MainPart;
class WheelConnectedPart;

class EnemyController : public engine::Component, public IWheelController {
 public:
  std::vector<engine::Ref<WheelConnectedPart>> Wheels;
  engine::Ref<game::MainPart> MainPart;

  /// Every driver that has run its first-frame set-up and is not yet destroyed, for the whole run.
  static std::vector<engine::Ref<EnemyController>>& Controllers();

  void Describe(engine::FieldVisitor& v) override;
  /// Creates the "EnemyCenter" object at the top of the scene and hands it to the camera.
  void AddFollowTarget();
  /// Takes the centre out of the camera's target group (the object and its follow entry stay).
  void RemoveFollowTarget();
  engine::Vec2 Direction() const { return _direction; }
  engine::GameObject* Center() const { return _gameObjectCenter.Get(); }

  void OnFirstFrame() override;
  void OnStep() override;
  void OnDestroy() override;

 private:
  void CheckWheelConnection();
  void DestroyComponent();
  /// Ends the driver for `why` ("core", "wheels", "out"): only these ends count towards completing the level.
  void EndSelf(const char* why);
  engine::Task CChangeDirection();
  engine::Task CChangeSpeed();

  Config* _config = nullptr;
  engine::Vec2 _direction{};
  engine::Ref<engine::GameObject> _gameObjectCenter;
  engine::Ref<game::MainPart> _subscribedCore;
  OutWatch _out;
  const char* _endedBy = nullptr;
  bool _registered = false;
};

}  // namespace game
