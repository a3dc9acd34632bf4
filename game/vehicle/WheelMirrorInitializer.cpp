#include "game/vehicle/WheelMirrorInitializer.h"

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace game {

void WheelMirrorInitializer::Describe(engine::FieldVisitor& v) {
  v.Field("_partPrefab", _partPrefab);
  v.Field("_isFrontWheel", _isFrontWheel);
}

void WheelMirrorInitializer::OnFirstFrame() {
  _config = ServiceLocator::Config();
  ServiceLocator::GameManager()->OnPlaying.Add(this, &WheelMirrorInitializer::CreateWheels);
  subscribed_ = true;
}

void WheelMirrorInitializer::OnDestroy() {
  if (subscribed_) ServiceLocator::GameManager()->OnPlaying.Remove(this, &WheelMirrorInitializer::CreateWheels);
}

void WheelMirrorInitializer::CreateWheels() {
  engine::Vec3 p = transform().position();
  const auto& offsets = _config->OffsetPositions;
  engine::GameObject* level = &ServiceLocator::LevelCreator()->CurrentLevel()->gameObject();
  auto make = [&](float offset) {
    engine::GameObject& w = scene().templates()->Instantiate(scene(), _partPrefab, p + engine::Vec3{offset, 0, 0},
                                                             engine::Quat::Identity(), level);
    return w.GetComponent<WheelConnectedPart>();
  };
  WheelConnectedPart* first = make(offsets.front());
  WheelConnectedPart* second = make(offsets.back());
  first->IsFrontWheel = _isFrontWheel;
  second->IsFrontWheel = _isFrontWheel;
  auto& wheels = ServiceLocator::InputController()->Wheels;
  wheels.emplace_back(first);
  wheels.emplace_back(second);
  scene().Destroy(&gameObject());
}

}  // namespace game
