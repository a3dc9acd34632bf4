/*
 * Switches a vehicle's trigger collider on and then breaks foreign spheres and kills foreign cores
 * that touch it. Init borrows the sphere list of the nearest living IHitable, and each contact
 * during play reads that list again through Connectors.
 */
#include "game/vehicle/Weapon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/components/Collider.h"
#include "game/core/Play.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Damage.h"
#include "game/vehicle/IHitable.h"
#include "game/vehicle/MainPart.h"

namespace game {

void Weapon::Describe(engine::FieldVisitor& v) {
  v.Field("_collider", _collider, engine::Required);
  v.Field("_part", _part, engine::Required);
}

void Weapon::Init() {
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
  // The search starts at the weapon's own object, so an IHitable there wins over one further up.
  for (engine::GameObject* o = &gameObject(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* hitable = dynamic_cast<IHitable*>(c.get()); hitable && c->IsAlive()) {
        _connectors = &hitable->Connections();
        _listOwner = c.get();
        _armed = true;
        return;
      }
  _armed = true;  // no vehicle above: it spares no sphere
}

const std::vector<engine::Ref<SphereConnector>>& Weapon::Connectors() const {
  // Once the lending component is gone, the borrowed pointer may dangle, so the weapon's own list
  // is returned instead.
  if (_connectors != &_ownConnectors && !_listOwner) return _ownConnectors;
  return *_connectors;
}

void Weapon::OnTriggerBegin(engine::Collider& other) {
  if (!InPlay()) return;
  engine::GameObject& obj = other.gameObject();
  if (auto* sphere = obj.GetComponent<SphereConnector>()) {
    const auto& own = Connectors();
    bool spared = std::any_of(own.begin(), own.end(), [sphere](const auto& s) { return s.Get() == sphere; });
    if (!spared && (!_part || &obj != &_part->gameObject())) BreakSphere(*sphere, "weapon");
  }
  if (auto* core = obj.GetComponent<game::MainPart>(); core && core != _part.Get()) KillCore(*core, "weapon");
}

}  // namespace game
