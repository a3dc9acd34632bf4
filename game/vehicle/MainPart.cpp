/*
 * Passes the core to KillCore with the cause "ground" when its trigger meets an object on
 * GroundLayer during play; other contacts do nothing here.
 */
#include "game/vehicle/MainPart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/components/Collider.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/Damage.h"

namespace game {

void MainPart::OnTriggerBegin(engine::Collider& other) {
  InputController* input = ServiceLocator::InputController();
  if (other.gameObject().layer() != GroundLayer || !input || input->GamePhase() != GamePhase::Playing) return;
  KillCore(*this, "ground");
}

}  // namespace game
