#include "engine/physics/components/HingeJoint.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"

namespace engine {

void HingeJoint::Describe(FieldVisitor& v) {
  // The world's own rules for a hinge, checked where the file is read: a joint that broke them loaded fine
  // and then stopped the game with a PhysicsError in the step that built it.
  v.Field("connectedBody", connectedBody);
  v.Field("anchor", anchor);
  RuledField(
      v, "axis", axis, [](Vec3 a) { return a.SqrLength() >= 1e-12f; }, "must not be zero");
  v.Field("useSpring", useSpring);
  RuledField(
      v, "springStrength", spring.strength, [](float f) { return f >= 0; }, "must not be negative");
  RuledField(
      v, "springDamper", spring.damper, [](float f) { return f >= 0; }, "must not be negative");
  v.Field("springTargetAngle", spring.targetAngle);
  v.Field("useLimits", useLimits);
  HingeLimits before = limits;
  v.Field("limitMin", limits.min);
  v.Field("limitMax", limits.max);
  if (!CheckAuthored(v, !useLimits || limits.min <= limits.max, {"limitMin", "limitMax"},
                     "must not be above limitMax"))
    limits = before;
  RuledField(
      v, "limitBounciness", limits.bounciness, [](float f) { return f >= 0; }, "must not be negative");
  v.Field("limitBounceMinVelocity", limits.bounceMinVelocity);
  v.Field("limitContactDistance", limits.contactDistance);
  v.Field("enableCollision", enableCollision);
}

Component::LinkFault HingeJoint::CheckLinks() const {
  // The joint's body is the collider on its own object, so does the connected body's stand on it.
  if (const RigidBody* other = connectedBody.Get(); other && &other->gameObject() == &gameObject())
    return {"connectedBody", "a joint cannot join its own body to itself"};
  return {};
}

void HingeJoint::OnCreate() {
  if (PhysicsSystem* s = scene().GetService<PhysicsSystem>()) s->Register(this);
}

void HingeJoint::OnDestroy() {
  if (system_) system_->Unregister(this);
}

bool HingeJoint::IsBuilt() const { return system_ && built_ && system_->world().IsValid(joint_); }

}  // namespace engine
