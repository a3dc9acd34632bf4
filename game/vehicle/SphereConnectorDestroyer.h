// A short-lived trigger volume in a level: deletes every sphere that enters it, in any phase, and deletes
// itself three seconds of game time after its first frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace game {

class SphereConnectorDestroyer : public engine::Component {
 public:
  static constexpr int LifetimeMs = 3000;
  void OnFirstFrame() override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Task DestroyLater();
};

}  // namespace game
