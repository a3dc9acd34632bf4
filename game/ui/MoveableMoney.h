// A money token that travels in a straight line to its anchor and hides on arrival.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/Container.h"

namespace game {

class Config;
class UIMediator;
class SaveSystem;

class MoveableMoney : public engine::Component, public IInjectable {
 public:
  engine::RectTransform* Layout() const { return _layout.Get(); }
  void Describe(engine::FieldVisitor& v) override { v.Field("_speed", _speed); }
  void Construct(Config* config, UIMediator* mediator, SaveSystem* saveSystem);
  void Inject(Container& c) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::RectTransform> _layout;
  float _speed = 50;
  Config* _config = nullptr;
  UIMediator* _mediator = nullptr;
  SaveSystem* _saveSystem = nullptr;
};

/// The controls of an upgrade button; nothing uses it yet.
struct UpgradeButton {
  std::function<void()> OnUpgradeCompleted;
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Text> UpgradeCost;
  engine::Ref<engine::Text> UpgradeLevel;
  engine::Ref<engine::UiImage> CostLining;
};

}  // namespace game
