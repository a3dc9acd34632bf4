// Creates a mirrored pair of wheels when the driving phase begins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class Config;

class WheelMirrorInitializer : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void CreateWheels();
  engine::TemplateRef _partPrefab;
  bool _isFrontWheel = false;
  Config* _config = nullptr;
  bool _subscribed = false;
};

}  // namespace game
