#include "game/vehicle/SphereConnectorDestroyer.h"

#include "engine/core/Scene.h"
#include "engine/physics/components/Collider.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Damage.h"

namespace game {

void SphereConnectorDestroyer::OnFirstFrame() { DestroyLater(); }

engine::Task SphereConnectorDestroyer::DestroyLater() {
  co_await engine::WaitMs(LifetimeMs);
  scene().Destroy(&gameObject());
}

void SphereConnectorDestroyer::OnTriggerBegin(engine::Collider& other) {
  engine::GameObject& obj = other.gameObject();
  if (!obj.GetComponent<SphereConnector>()) return;
  // Outright, without the removal routine: no joint bookkeeping, no particles, no OnLoseConnections.
  NoteBreak(obj, "destroyer");
  scene().Destroy(&obj);
}

}  // namespace game
