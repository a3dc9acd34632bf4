#include "game/vehicle/WheelMirrorInitializer.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/Play.h"
#include "game/core/ServiceLocator.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace game {

void WheelMirrorInitializer::Describe(engine::FieldVisitor& v) {
  // Wheels are placed only at the launch: a spawner with no template to place loaded and
  // then stopped the game.
  engine::RequiredTemplate(v, "_partPrefab", _partPrefab, "the wheel template to place");
  v.Field("_isFrontWheel", _isFrontWheel);
}

void WheelMirrorInitializer::OnFirstFrame() {
  _config = ServiceLocator::Config();
  ServiceLocator::GameManager()->OnPlaying.Add(this, &WheelMirrorInitializer::CreateWheels);
  _subscribed = true;
}

void WheelMirrorInitializer::OnDestroy() {
  if (_subscribed)
    ServiceLocator::GameManager()->OnPlaying.Remove(this, &WheelMirrorInitializer::CreateWheels);
}

void WheelMirrorInitializer::CreateWheels() {
  engine::Vec3 p = transform().position();
  const auto& offsets = _config->OffsetPositions;
  engine::GameObject* level = &ServiceLocator::LevelCreator()->CurrentLevel()->gameObject();
  auto make = [&](float offset) {
    engine::GameObject& w = scene().templates()->Instantiate(
        scene(), _partPrefab, p + engine::Vec3{offset, 0, 0}, engine::Quat::Identity(), level);
    return w.GetComponent<WheelConnectedPart>();
  };
  auto& wheels = Player()->Wheels;
  // A template without a wheel part places no wheel; its object stays as scenery.
  for (WheelConnectedPart* wheel : {make(offsets.front()), make(offsets.back())}) {
    if (!wheel) continue;
    wheel->IsFrontWheel = _isFrontWheel;
    wheels.emplace_back(wheel);
  }
  scene().Destroy(&gameObject());
}

}  // namespace game
