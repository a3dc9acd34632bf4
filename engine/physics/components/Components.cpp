/*
 * Reads and checks the authored fields of the physics components, builds collider shapes and
 * forwards run-time changes to the physics world. Colliders and joints queue themselves with the
 * scene's PhysicsSystem on creation and get their world ids from it later. RigidBody owns no id:
 * it reaches its body through the collider on the same object, so its setters act on that
 * collider's body.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/AuthoredCheck.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"

namespace engine {

// ---- RigidBody -------------------------------------------------------------------------------------------------

namespace {

// The world's own rules on bodies, checked where the file and field are still known.
bool IsPositive(float x) { return std::isfinite(x) && x > 0; }
// Every axis must pass, so a size of (1, 0, 1) is refused.
bool IsPositive(Vec3 x) { return IsPositive(x.x) && IsPositive(x.y) && IsPositive(x.z); }
// A generic lambda lets one name serve both overloads, float for mass or radius and Vec3 for size;
// an overloaded function name could not be deduced as an argument.
constexpr auto Positive = [](auto x) { return IsPositive(x); };
// The finite test also refuses infinity, which x >= 0 alone would let through; NaN fails both.
constexpr auto NonNegative = [](float x) { return std::isfinite(x) && x >= 0; };
constexpr std::string_view MustBePositive = "must be a positive number";
constexpr std::string_view MustNotBeNegative = "must not be negative";

}  // namespace

void RigidBody::Describe(FieldVisitor& v) {
  RuledField(v, "mass", mass, Positive, MustBePositive);
  v.Field("isKinematic", isKinematic);
  RuledField(v, "drag", drag, NonNegative, MustNotBeNegative);
  RuledField(v, "angularDrag", angularDrag, NonNegative, MustNotBeNegative);
}

namespace {
// Gives the default id when the object has no collider, and the collider's own unset id before its
// body is built.
BodyId BodyOf(const RigidBody& rb) {
  Collider* c = rb.gameObject().GetComponent<Collider>();
  return c ? c->bodyId() : BodyId{};
}
}  // namespace

PhysicsSystem* RigidBody::system() const { return scene().GetService<PhysicsSystem>(); }

void RigidBody::SetKinematic(bool kinematic) {
  // Stored in the field first, so a body built later starts with this value through BuildBody.
  isKinematic = kinematic;
  if (PhysicsSystem* s = system()) s->world().SetKinematic(BodyOf(*this), kinematic);
}

Vec3 RigidBody::velocity() const {
  PhysicsSystem* s = system();
  // Velocity is read from the world each time, not cached here; a scene without a physics system
  // reads as zero.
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
  // Skipped while no body exists; the field set above reaches the world when BuildBody copies it.
  if (system_ && !body_.IsNull()) system_->world().SetTrigger(body_, trigger);
}

RigidBody* Collider::attachedRigidbody() const { return gameObject().GetComponent<RigidBody>(); }

void SphereCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  RuledField(v, "radius", radius, Positive, MustBePositive);
}
ShapeDesc SphereCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Sphere(radius);
  s.center = center;
  return s;
}

void BoxCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  RuledField(v, "size", size, Positive, "must be positive on every axis");
}
ShapeDesc BoxCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Box(size * 0.5f);
  s.center = center;
  return s;
}

void CapsuleCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  RuledField(v, "radius", radius, Positive, MustBePositive);
  RuledField(v, "height", height, NonNegative, MustNotBeNegative);  // below 2 x radius it is a sphere
}
ShapeDesc CapsuleCollider::Shape() const {
  // A height of 1 with radius 0.75 is raised to 1.5, so the two caps just meet as a sphere.
  ShapeDesc s = ShapeDesc::Capsule(radius, std::max(height, 2 * radius));
  s.center = center;
  return s;
}

void CylinderCollider::Describe(FieldVisitor& v) {
  DescribeCommon(v);
  RuledField(v, "radius", radius, Positive, MustBePositive);
  RuledField(v, "height", height, Positive, MustBePositive);
}
ShapeDesc CylinderCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Cylinder(radius, height);
  s.center = center;
  return s;
}

// ---- HingeJoint ------------------------------------------------------------------------------------------------

void HingeJoint::Describe(FieldVisitor& v) {
  // The world's own rules for a hinge, checked where the file is read: a joint that broke them loaded fine and
  // then stopped the game with a PhysicsError in the step that built it.
  v.Field("connectedBody", connectedBody);
  v.Field("anchor", anchor);
  // The squared length is compared, so the axis must be at least about 1e-6 long; it need not be
  // unit length here.
  RuledField(v, "axis", axis, [](Vec3 a) { return a.SqrLength() >= 1e-12f; }, "must not be zero");
  v.Field("useSpring", useSpring);
  RuledField(v, "springStrength", spring.strength, [](float f) { return f >= 0; }, "must not be negative");
  RuledField(v, "springDamper", spring.damper, [](float f) { return f >= 0; }, "must not be negative");
  v.Field("springTargetAngle", spring.targetAngle);
  v.Field("useLimits", useLimits);
  // Kept because the two limits are judged as a pair: if they clash, both go back to their earlier
  // values instead of one new value mixing with one old.
  HingeLimits before = limits;
  v.Field("limitMin", limits.min);
  v.Field("limitMax", limits.max);
  // With limits on, min 30 and max 10 fail, while equal values pass. With limits off any order is
  // accepted, which is why useLimits is read before this check.
  if (!CheckAuthored(v, !useLimits || limits.min <= limits.max, {"limitMin", "limitMax"}, "must not be above limitMax"))
    limits = before;
  RuledField(v, "limitBounciness", limits.bounciness, [](float f) { return f >= 0; }, "must not be negative");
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

// The world is asked as well, since built_ stays set after a joint has gone from it.
bool HingeJoint::IsBuilt() const { return system_ && built_ && system_->world().IsValid(joint_); }

// The abstract Collider has no entry, because it cannot be created on its own.
void RegisterPhysicsComponents() {
  ComponentRegistry::Register<RigidBody>("RigidBody");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<CylinderCollider>("CylinderCollider");
  ComponentRegistry::Register<HingeJoint>("HingeJoint");
}

}  // namespace engine
