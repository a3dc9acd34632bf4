// A spring-loaded, limited hinge from this object's rigid body to a connected body.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/HingeDesc.h"

namespace engine {

class RigidBody;
class PhysicsSystem;

/// The settings are kept exactly as configured (the world maps them onto what it can enforce). The joint is
/// made in the world at the start of the next physics step after it was added, from the poses the bodies have
/// then, so settings written right after AddComponent are the ones used. Destroying the component (or either
/// body) removes the joint.
class HingeJoint : public Component {
 public:
  Ref<RigidBody> connectedBody;
  Vec3 anchor{};
  Vec3 axis{1, 0, 0};
  bool useSpring = false;
  HingeSpring spring;
  bool useLimits = false;
  HingeLimits limits;
  bool enableCollision = false;

  void Describe(FieldVisitor& v) override;
  LinkFault CheckLinks() const override;
  void OnCreate() override;
  void OnDestroy() override;
  /// True once the joint exists in the world and neither body is gone.
  bool IsBuilt() const;
  JointId jointId() const { return joint_; }

 private:
  friend class PhysicsSystem;
  JointId joint_{};
  bool built_ = false;
  PhysicsSystem* system_ = nullptr;
};

}  // namespace engine
