#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"

namespace engine {

// ---- RigidBody -------------------------------------------------------------------------------------------------

void RigidBody::Describe(FieldVisitor& v) {
  v.Field("mass", mass);
  v.Field("isKinematic", isKinematic);
  v.Field("drag", drag);
  v.Field("angularDrag", angularDrag);
}

namespace {
BodyId BodyOf(const RigidBody& rb) {
  Collider* c = rb.gameObject().GetComponent<Collider>();
  return c ? c->bodyId() : BodyId{};
}
}  // namespace

PhysicsSystem* RigidBody::system() const { return scene().GetService<PhysicsSystem>(); }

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

// ---- Colliders -------------------------------------------------------------------------------------------------

void Collider::DescribeCommon(FieldVisitor& v) {
  v.Field("isTrigger", isTrigger);
  v.Field("center", center);
  v.Field("friction", friction);
  v.Field("bounciness", bounciness);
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
  if (system_ && !body_.IsNull()) system_->world().SetTrigger(body_, trigger);
}

RigidBody* Collider::attachedRigidbody() const { return gameObject().GetComponent<RigidBody>(); }

void SphereCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  v.Field("radius", radius);
}
ShapeDesc SphereCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Sphere(radius);
  s.center = center;
  return s;
}

void BoxCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  v.Field("size", size);
}
ShapeDesc BoxCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Box(size * 0.5f);
  s.center = center;
  return s;
}

void CapsuleCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  v.Field("radius", radius);
  v.Field("height", height);
}
ShapeDesc CapsuleCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Capsule(radius, std::max(height, 2 * radius));
  s.center = center;
  return s;
}

void CylinderCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  v.Field("radius", radius);
  v.Field("height", height);
}
ShapeDesc CylinderCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Cylinder(radius, height);
  s.center = center;
  return s;
}

// ---- HingeJoint ------------------------------------------------------------------------------------------------

void HingeJoint::Describe(FieldVisitor& v) {
  v.Field("connectedBody", connectedBody);
  v.Field("anchor", anchor);
  v.Field("axis", axis);
  v.Field("useSpring", useSpring);
  v.Field("springStrength", spring.strength);
  v.Field("springDamper", spring.damper);
  v.Field("springTargetAngle", spring.targetAngle);
  v.Field("useLimits", useLimits);
  v.Field("limitMin", limits.min);
  v.Field("limitMax", limits.max);
  v.Field("limitBounciness", limits.bounciness);
  v.Field("limitBounceMinVelocity", limits.bounceMinVelocity);
  v.Field("limitContactDistance", limits.contactDistance);
  v.Field("enableCollision", enableCollision);
}

void HingeJoint::OnCreate() {
  if (PhysicsSystem* s = scene().GetService<PhysicsSystem>()) s->Register(this);
}

void HingeJoint::OnDestroy() {
  if (system_) system_->Unregister(this);
}

bool HingeJoint::IsBuilt() const { return system_ && built_ && system_->world().IsValid(joint_); }

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<RigidBody>("RigidBody");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<CylinderCollider>("CylinderCollider");
  ComponentRegistry::Register<HingeJoint>("HingeJoint");
}

}  // namespace engine
