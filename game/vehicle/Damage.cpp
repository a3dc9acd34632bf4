#include "game/vehicle/Damage.h"

#include <functional>

#include "engine/core/Scene.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleEffect.h"
#include "engine/tween/FadeTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/AudioEffects.h"
#include "game/core/GameManager.h"
#include "game/core/Play.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/MainPart.h"
#include "game/vehicle/PlayerConnectedPart.h"

namespace game {

namespace {

// A bright spot that swells and fades where a hit landed, so it reads from the driving view's distance (a
// sphere's sparks alone are a few pixels there, and the hits between two vehicles are mostly behind the
// player's own). It is drawn over the world, goes with its level, and a pause holds it.
void Flash(const engine::GameObject& at, engine::Color color, float from, float to, double seconds) {
  engine::GameObject* level = at.parent();
  while (level && level->parent()) level = level->parent();
  engine::Scene& scene = at.scene();
  engine::GameObject& flash = scene.CreateObject("Flash", level);
  auto& spot = flash.AddComponent<engine::LineRenderer>();
  spot.points = {at.transform().position()};  // one point: a round dot 1.5 widths across
  spot.width = from / 1.5f;
  spot.color = color;
  spot.onTop = true;
  engine::LineRenderer* s = &spot;
  engine::TweenManager& tweens = engine::Tweens(scene);
  tweens.Play(engine::Tween::To(engine::TargetOf(spot), std::function<float()>([s] { return s->width; }),
                                std::function<void(const float&)>([s](const float& w) { s->width = w; }),
                                to / 1.5f, seconds)
                  .SetEase(engine::Ease::OutQuad));
  engine::Ref<engine::GameObject> done = &flash;
  tweens.Play(engine::FadeTo(spot, spot.color, 0, seconds).SetEase(engine::Ease::InQuad).OnComplete([done] {
    if (engine::GameObject* o = done.Get()) o->scene().Destroy(o);
  }));
}

}  // namespace

std::string VehicleOf(const engine::GameObject& part) {
  // A core sits below its body; spheres are on their vehicle's layer (set by the launch, or by the template).
  for (const engine::GameObject* o = &part; o; o = o->parent()) {
    if (o->GetComponent<PlayerConnectedPart>()) return "player";
    if (o->GetComponent<Enemy>()) return o->parent() ? o->parent()->name() : o->name();
  }
  if (part.layer() == PlayerVehicle::PlayerLayer) return "player";
  if (part.layer() == PlayerVehicle::EnemyLayer && part.parent()) return part.parent()->name();
  return "loose";
}

void NoteBreak(const engine::GameObject& sphere, std::string_view by) {
  std::string vehicle = VehicleOf(sphere);
  sphere.scene().log().Emit("broken",
                            {{"what", "sphere"}, {"name", sphere.name()}, {"by", by}, {"vehicle", vehicle}});
  if (GameManager* gm = ServiceLocator::GameManager(); gm && vehicle == "player") gm->NotePlayerDamage(by);
  using Effect = AudioEffects::Effect;
  AudioEffects::Play(sphere.scene(),
                     by == "lava"        ? Effect::LavaBurn
                     : by == "destroyer" ? Effect::DestroyerSwallow
                                         : Effect::SphereBreak,
                     sphere.transform().position());
  Flash(sphere, {1, 0.95f, 0.55f, 0.95f}, 0.5f, 1.6f, 0.35);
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
  Flash(core.gameObject(), {1, 0.55f, 0.15f, 0.9f}, 0.8f, 4.0f, 0.7);
  AudioEffects::Play(core.scene(), AudioEffects::Effect::CoreKill, core.transform().position());
}

}  // namespace game
