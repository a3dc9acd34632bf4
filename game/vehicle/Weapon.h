// A vehicle's weapon: a trigger volume, harmless until the launch arms it, that breaks the other vehicle's
// spheres and kills any core but its own.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class SphereConnector;
class MainPart;

class Weapon : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  /// Switches the collider on and takes the nearest vehicle above it (its IHitable) as the one it spares: the
  /// vehicle's own list, so spheres it gains later are spared too.
  void Init();
  bool IsArmed() const { return _armed; }
  /// The spheres this weapon spares.
  const std::vector<engine::Ref<SphereConnector>>& Connectors() const;

  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Ref<engine::Collider> _collider;
  // Points at the own vehicle's list once armed; the list lives in a component (the enemy body) or in the
  // input controller, so the weapon also keeps that component and stops reading the list when it is gone.
  std::vector<engine::Ref<SphereConnector>>* _connectors = &_ownConnectors;
  std::vector<engine::Ref<SphereConnector>> _ownConnectors;
  engine::Ref<engine::Component> _listOwner;
  engine::Ref<game::MainPart> _part;
  bool _armed = false;
};

}  // namespace game
