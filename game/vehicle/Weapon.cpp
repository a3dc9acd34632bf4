#include "game/vehicle/Weapon.h"

#include "engine/physics/components/Collider.h"

namespace game {

void Weapon::Init(std::vector<engine::Ref<SphereConnector>>* connections) {
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
  connections_ = connections;
}

}  // namespace game
