/*
 * Moves the lava in a straight line towards an authored point during play and passes whatever it
 * touches to the shared damage functions. The start position is stored on creation and restored by
 * each OnStart. Solid and trigger contacts both end in Touch, so they follow the same rules.
 */
#include "game/vehicle/LavaMovement.h"

#include <cmath>

#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/Collision.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Play.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Damage.h"
#include "game/vehicle/MainPart.h"

namespace game {

void LavaMovement::Describe(engine::FieldVisitor& v) {
  // A NaN sentinel tells a file without the field from one that sets it: a reader leaves
  // missing fields as they are.
  engine::Vec3 before = _destinationPoint;
  // Only an unset destination is replaced by the sentinel; one that is already known stays in
  // place, so a later visit sees the real value.
  if (!_hasDestination) _destinationPoint = {NAN, NAN, NAN};
  v.Field("_destinationPoint", _destinationPoint);
  bool set = !std::isnan(_destinationPoint.x);
  // Puts the old value back, so that the sentinel never reaches the movement code.
  if (!set) _destinationPoint = before;
  _hasDestination = _hasDestination || set;
  engine::CheckAuthored(v, _hasDestination, {"_destinationPoint"},
                        "is required: the point the lava creeps to");
}

void LavaMovement::OnCreate() {
  _startPosition = transform().position();
  _config = ServiceLocator::Config();
  if (GameManager* gm = ServiceLocator::GameManager()) gm->OnStart.Add(this, &LavaMovement::ResetPosition);
}

void LavaMovement::OnDestroy() {
  if (GameManager* gm = ServiceLocator::GameManager(); gm && gm->IsAlive())
    gm->OnStart.Remove(this, &LavaMovement::ResetPosition);
}

void LavaMovement::ResetPosition() { transform().SetPosition(_startPosition); }

void LavaMovement::OnFrame() {
  if (!InPlay() || !_config) return;
  engine::Vec3 p = transform().position();
  engine::Vec3 d = _destinationPoint - p;
  float s = _config->LavaSpeed * scene().time().deltaTime;
  float d2 = engine::Dot(d, d);
  // Compares squares to save a root, and lands exactly on the point instead of overshooting. At
  // speed 2 and a frame of 0.5 s, s is 1: from 0.8 away (0.64 <= 1) it snaps to the goal, from 5
  // away it covers a fifth of d. The zero test prevents a division by zero, and the sign test
  // keeps a negative speed, whose square is positive, from counting as arrival.
  if (d2 == 0 || (s >= 0 && d2 <= s * s))
    transform().SetPosition(_destinationPoint);
  else
    transform().SetPosition(p + d / std::sqrt(d2) * s);
}

void LavaMovement::OnCollisionBegin(const engine::Collision& c) { Touch(*c.gameObject); }

void LavaMovement::OnTriggerBegin(engine::Collider& other) { Touch(other.gameObject()); }

void LavaMovement::Touch(engine::GameObject& other) {
  if (!InPlay()) return;
  // Two separate tests, not an either-or: an object carrying both components suffers both.
  if (auto* sphere = other.GetComponent<SphereConnector>()) BreakSphere(*sphere, "lava");
  if (auto* core = other.GetComponent<MainPart>()) KillCore(*core, "lava");
}

}  // namespace game
