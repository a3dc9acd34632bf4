#include "game/vehicle/Damage.h"

#include "engine/core/Scene.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/MainPart.h"
#include "game/vehicle/PlayerConnectedPart.h"

namespace game {

std::string VehicleOf(const engine::GameObject& part) {
  // A core sits below its body; spheres are on their vehicle's layer (set by the launch, or by the template).
  for (const engine::GameObject* o = &part; o; o = o->parent()) {
    if (o->GetComponent<PlayerConnectedPart>()) return "player";
    if (o->GetComponent<Enemy>()) return o->parent() ? o->parent()->name() : o->name();
  }
  if (part.layer() == InputController::PlayerLayer) return "player";
  if (part.layer() == InputController::EnemyLayer && part.parent()) return part.parent()->name();
  return "loose";
}

void BreakSphere(SphereConnector& sphere, std::string_view by) {
  if (sphere.IsBreaking()) return;
  sphere.scene().log().Emit("broken", {{"what", "sphere"},
                                       {"name", sphere.gameObject().name()},
                                       {"by", by},
                                       {"vehicle", VehicleOf(sphere.gameObject())}});
  sphere.RemoveConnection();
}

void KillCore(MainPart& core, std::string_view by) {
  core.SetDeathCause(by);
  core.scene().log().Emit("killed", {{"what", "core"}, {"by", by}, {"vehicle", VehicleOf(core.gameObject())}});
  if (core.OnDie.HasHandlers()) core.OnDie.Raise();
}

}  // namespace game
