/*
 * Gives colliders their shared authored fields and ties their lifetime to the scene's physics
 * system. OnCreate only queues the collider, and its body is built at the next sync. OnDestroy
 * goes through the system stored at registration, so a collider that found none has nothing to
 * undo.
 */
#include "engine/physics/components/Collider.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/BodyRules.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"

namespace engine {

using namespace physics_rules;

void Collider::DescribeCommon(FieldVisitor& v) {
  v.Field("isTrigger", isTrigger);
  v.Field("center", center);
  RuledField(v, "friction", friction, NonNegative, MustNotBeNegative);
  RuledField(v, "bounciness", bounciness, NonNegative, MustNotBeNegative);
}

void Collider::Describe(FieldVisitor& v) { DescribeCommon(v); }

void Collider::OnCreate() {
  if (PhysicsSystem* s = scene().GetService<PhysicsSystem>()) s->Register(this);
}

void Collider::OnDestroy() {
  if (system_) system_->Unregister(this);
}

void Collider::SetTrigger(bool trigger) {
  isTrigger = trigger;
  // With no body yet the field alone is enough, since BuildBody reads it.
  if (system_ && !body_.IsNull()) system_->world().SetTrigger(body_, trigger);
}

RigidBody* Collider::attachedRigidbody() const { return gameObject().GetComponent<RigidBody>(); }

}  // namespace engine
