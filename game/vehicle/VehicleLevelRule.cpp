/*
 * Walks a level's object tree for vehicle bodies and throws at the first one without a Weapon on
 * its own object or below.
 */
#include "game/vehicle/VehicleLevelRule.h"

#include <vector>

#include "engine/core/AssetError.h"
#include "engine/core/GameObject.h"
#include "game/vehicle/ConnectedPart.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/Weapon.h"

namespace game {

void CheckVehiclesArmed(const std::string& levelPath, engine::GameObject& root) {
  std::vector<ConnectedPart*> bodies;
  root.GetComponentsInChildren(bodies, true);
  for (ConnectedPart* body : bodies) {
    // Wheels derive from ConnectedPart too, so the casts keep just the bodies that must be armed.
    bool vehicle = dynamic_cast<PlayerConnectedPart*>(body) || dynamic_cast<Enemy*>(body);
    if (vehicle && !body->gameObject().GetComponentInChildren<Weapon>(true))
      throw engine::AssetError(
          levelPath, "", body->gameObject().Path() + ": a vehicle body needs a Weapon on it or below it");
  }
}

}  // namespace game
