// A vehicle's weapon. Armed by the launch; until combat is built it only takes note of what it spares.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class SphereConnector;

class Weapon : public engine::Component {
 public:
  engine::Ref<engine::Collider> _collider;
  void Describe(engine::FieldVisitor& v) override { v.Field("_collider", _collider); }
  /// Switches the weapon's collider on and takes its own vehicle's spheres as the ones it spares.
  void Init(std::vector<engine::Ref<SphereConnector>>* connections);
  bool IsArmed() const { return connections_ != nullptr; }

 private:
  std::vector<engine::Ref<SphereConnector>>* connections_ = nullptr;
};

}  // namespace game
