/*
 * Passes a rigid body's settings and run-time changes on to the body the physics world keeps for
 * the collider on the same object. No handle is stored: each call finds the physics system through
 * the scene and the body id through the collider. Velocities are read from the world, not from a
 * field.
 */
#include "engine/physics/components/RigidBody.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/BodyRules.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/PhysicsSystem.h"

namespace engine {

using namespace physics_rules;

void RigidBody::Describe(FieldVisitor& v) {
  // Mass accepts 1000000 itself but not zero, NaN or infinity.
  RuledField(v, "mass", mass, Mass, MustBeAMass);
  v.Field("isKinematic", isKinematic);
  RuledField(v, "drag", drag, NonNegative, MustNotBeNegative);
  RuledField(v, "angularDrag", angularDrag, NonNegative, MustNotBeNegative);
}

namespace {
// Gives a default id when the object has no collider.
BodyId BodyOf(const RigidBody& rb) {
  Collider* c = rb.gameObject().GetComponent<Collider>();
  return c ? c->bodyId() : BodyId{};
}
}  // namespace

PhysicsSystem* RigidBody::system() const { return scene().GetService<PhysicsSystem>(); }

// The field is written even without a physics system, so IsKinematic still answers with the latest
// value.
void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (PhysicsSystem* s = system()) s->world().SetKinematic(BodyOf(*this), kinematic);
}

Vec3 RigidBody::velocity() const {
  PhysicsSystem* s = system();
  return s ? s->world().GetLinearVelocity(BodyOf(*this)) : Vec3{};
}

void RigidBody::SetVelocity(Vec3 v) {
  if (PhysicsSystem* s = system()) s->world().SetLinearVelocity(BodyOf(*this), v);
}

Vec3 RigidBody::angularVelocity() const {
  PhysicsSystem* s = system();
  return s ? s->world().GetAngularVelocity(BodyOf(*this)) : Vec3{};
}

void RigidBody::SetAngularVelocity(Vec3 w) {
  if (PhysicsSystem* s = system()) s->world().SetAngularVelocity(BodyOf(*this), w);
}

void RigidBody::WakeUp() {
  if (PhysicsSystem* s = system()) s->world().WakeUp(BodyOf(*this));
}

void RigidBody::SetMass(float m) {
  mass = m;
  if (PhysicsSystem* s = system()) s->world().SetMass(BodyOf(*this), m);
}

}  // namespace engine
