// A solid hazard that creeps towards its destination during play and breaks every sphere and kills every
// core it touches, whoever's they are; sent back to its start on every level start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace game {

class Config;

class LavaMovement : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnCollisionBegin(const engine::Collision& c) override;
  /// A core is a trigger, so it meets the lava as a trigger contact rather than a collision.
  void OnTriggerBegin(engine::Collider& other) override;

  /// Puts the lava back where it stood when it was created (handler of OnStart).
  void ResetPosition();
  engine::Vec3 DestinationPoint() const { return _destinationPoint; }

 private:
  void Touch(engine::GameObject& other);

  Config* _config = nullptr;
  engine::Vec3 _startPosition{};
  engine::Vec3 _destinationPoint{};
  bool _hasDestination = false;
};

}  // namespace game
