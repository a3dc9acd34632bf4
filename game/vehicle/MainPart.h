// A vehicle's core, its weak spot: dies when it touches the ground in play.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class MainPart : public engine::Component {
 public:
  static constexpr int GroundLayer = 7;
  /// Raised when the core is destroyed in play (ground contact, a weapon, the lava).
  engine::Event<> OnDie;

  void OnTriggerBegin(engine::Collider& other) override;
};

}  // namespace game
