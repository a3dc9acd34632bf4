// The player's vehicle body: drawn strokes attach to it; its core failing, or the vehicle being out of the
// fight (OutRule), ends the level.
#pragma once

#include "engine/core/Fields.h"
#include "game/vehicle/ConnectedPart.h"
#include "game/vehicle/IHitable.h"
#include "game/vehicle/MainPart.h"
#include "game/vehicle/OutRule.h"

namespace game {

class Config;

class PlayerConnectedPart : public ConnectedPart, public IHitable {
 public:
  engine::Ref<game::MainPart> MainPart;

  void Describe(engine::FieldVisitor& v) override;
  /// The input controller's SphereConnectors list itself.
  std::vector<engine::Ref<SphereConnector>>& Connections() override;

  void OnCreate() override;
  void OnStep() override;
  void OnDestroy() override;

 private:
  void LoseLevel();
  Config* _config = nullptr;
  engine::Ref<game::MainPart> _subscribedCore;
  OutWatch _out;
};

}  // namespace game
