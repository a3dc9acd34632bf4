#include "game/vehicle/Damage.h"

#include "engine/core/Scene.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleEffect.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"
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

void NoteBreak(const engine::GameObject& sphere, std::string_view by) {
  std::string vehicle = VehicleOf(sphere);
  sphere.scene().log().Emit("broken",
                            {{"what", "sphere"}, {"name", sphere.name()}, {"by", by}, {"vehicle", vehicle}});
  if (GameManager* gm = ServiceLocator::GameManager(); gm && vehicle == "player") gm->NotePlayerDamage(by);
}

void BreakSphere(SphereConnector& sphere, std::string_view by) {
  if (sphere.IsBreaking()) return;
  NoteBreak(sphere.gameObject(), by);
  sphere.RemoveConnection();
}

void KillCore(MainPart& core, std::string_view by) {
  // Every touch raises OnDie, as its listeners expect; the death itself is shown and logged once.
  if (core.DeathCause().empty()) {
    ShowCoreDeath(core, by);
    core.scene().log().Emit("killed",
                            {{"what", "core"}, {"by", by}, {"vehicle", VehicleOf(core.gameObject())}});
  }
  if (core.OnDie.HasHandlers()) core.OnDie.Raise();
}

void ShowCoreDeath(MainPart& core, std::string_view by) {
  core.SetDeathCause(by);
  // A dead core must be plain to see from the driving view: it bursts and goes dark.
  if (auto* burst = core.gameObject().GetComponent<engine::ParticleEffect>()) burst->Play();
  if (auto* look = core.gameObject().GetComponent<engine::MeshRenderer>())
    look->color = {0.12f, 0.1f, 0.1f, 1};
}

}  // namespace game
