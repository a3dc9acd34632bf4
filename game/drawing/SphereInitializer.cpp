/*
 * Turns trigger contacts into hinge joints between a sphere and what it touches. OnCreate
 * registers the component with the input controller and hides the sphere; OnTriggerBegin then
 * tests the other object for a sphere, a wheel and a body, and has CreateJoint build the link and
 * record it on the parts. Destroying the component ends this stage by turning off the trigger on
 * the sphere's collider.
 */
#include "game/drawing/SphereInitializer.h"

#include "engine/core/Scene.h"
#include "engine/physics/components/HingeJoint.h"
#include "game/core/Config.h"
#include "game/core/LevelCreator.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace game {

namespace {

// Every joint between parts: a spring towards 0 and limits, from the configuration in force when it is made.
void Configure(engine::HingeJoint& j, engine::Vec3 anchor, engine::RigidBody* connected) {
  const Config& c = *ServiceLocator::Config();
  j.useSpring = true;
  j.spring = {c.SpringForce, c.DampingForce, 0};
  j.axis = {1, 1, 1};
  j.anchor = anchor;
  j.connectedBody = connected;
  j.useLimits = true;
  j.limits = {c.MinLimit, c.MaxLimit, 0, 0, 0};
}

}  // namespace

void SphereInitializer::Describe(engine::FieldVisitor& v) { v.Field("_sphereConnector", _sphereConnector); }

void SphereInitializer::OnCreate() {
  if (LevelPrefab* level = ServiceLocator::LevelCreator()->CurrentLevel())
    gameObject().SetParent(&level->gameObject());
  ServiceLocator::InputController()->SphereInitializers.emplace_back(this);
  SphereConnector* s = _sphereConnector.Get();
  if (s && s->Rb) s->Rb->WakeUp();
  if (s && s->MeshRenderer()) s->MeshRenderer()->SetEnabled(false);
}

void SphereInitializer::OnDestroy() {
  if (SphereConnector* s = _sphereConnector.Get())
    if (engine::Collider* c = s->Collider.Get()) c->SetTrigger(false);
}

void SphereInitializer::OnTriggerBegin(engine::Collider& other) {
  SphereConnector* self = _sphereConnector.Get();
  if (!self) return;
  engine::GameObject& obj = other.gameObject();
  // The other sphere is asked because only the side that made the joint gains a ConnectedParts
  // entry: once A has joined B, B's own contact with A finds A already connected and adds no
  // second joint.
  if (auto* s = obj.GetComponent<SphereConnector>();
      s && s != self->Neighborn() && !s->IsConnectedTo(self) && s != self) {
    CreateJoint(s);
    self->ConnectedParts.emplace_back(s);
  }
  if (auto* w = obj.GetComponent<WheelConnectedPart>()) {
    self->HasContactWithWheels = true;
    if (engine::HingeJoint* j = CreateJoint(w)) w->Mount(*j);
  }
  if (auto* b = obj.GetComponent<PlayerConnectedPart>(); b && !b->IsConnectedTo(self)) {
    b->ConnectedParts.emplace_back(self);
    CreateJoint(self, b);
    self->HasContactWithPlayer = true;
  }
}

engine::HingeJoint* SphereInitializer::CreateJoint(ConnectedPart* part) {
  if (!part) return nullptr;
  SphereConnector* self = _sphereConnector.Required();
  if (!self) return nullptr;
  auto& joint = gameObject().AddComponent<engine::HingeJoint>();
  self->HingeJoints.emplace_back(&joint);
  Configure(joint, {0, 0, 0}, part->Rb.Get());
  part->JointHolders.emplace_back(&joint);
  // A joined part stops being a trigger, so from here on its collider is solid.
  if (part->Collider) part->Collider->SetTrigger(false);
  return &joint;
}

// The joint sits on the part and connects to the player's body, and both list it in JointHolders.
// It stays out of HingeJoints, so it does not upset the count that RemoveConnection compares with
// ConnectedParts. `player` must not be null.
engine::HingeJoint* SphereInitializer::CreateJoint(ConnectedPart* part, PlayerConnectedPart* player) {
  if (!part) return nullptr;
  auto& joint = part->gameObject().AddComponent<engine::HingeJoint>();
  player->JointHolders.emplace_back(&joint);
  Configure(joint, {0, 1, 0}, player->Rb.Get());
  part->JointHolders.emplace_back(&joint);
  if (part->Collider) part->Collider->SetTrigger(false);
  return &joint;
}

}  // namespace game
