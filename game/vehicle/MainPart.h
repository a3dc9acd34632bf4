// A vehicle's core, its weak spot: dies when it touches the ground in play, or when a
// weapon or lava reaches it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class MainPart : public engine::Component {
 public:
  static constexpr int GroundLayer = 7;
  /// Raised when the core is destroyed in play (ground contact, a weapon, the lava).
  engine::Event<> OnDie;

  void OnTriggerBegin(engine::Collider& other) override;

  /// What killed the core last ("ground", "weapon", "lava"), for the level's result; empty while it lives.
  const std::string& DeathCause() const { return _deathCause; }
  void SetDeathCause(std::string_view cause) { _deathCause = cause; }

 private:
  std::string _deathCause;
};

}  // namespace game
