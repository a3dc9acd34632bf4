/*
 * Kills the core when its trigger meets an object on the ground layer during play; other contacts
 * are ignored.
 */
#include "game/vehicle/MainPart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/components/Collider.h"
#include "game/core/Play.h"
#include "game/vehicle/Damage.h"

namespace game {

void MainPart::OnTriggerBegin(engine::Collider& other) {
  if (other.gameObject().layer() != GroundLayer || !InPlay()) return;
  KillCore(*this, "ground");
}

}  // namespace game
