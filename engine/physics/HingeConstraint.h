// The Bullet side of a hinge joint: a 6-dof spring2 constraint with one free angular axis (its local x) and a
// spring row of our own. Private to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/HingeDesc.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine::bullet {

/// Owned by PhysicsWorld, which adds it to the Bullet world and removes it before either body goes away.
///
/// Why a row of our own: Bullet's spring in this constraint is explicit and caps its stiffness to a quarter
/// of what the step can sample. For a sphere of radius 0.25 and mass 1 held at its centre that cap is about
/// 2 N·m/rad, so a drawn frame sagged like a rope and kept swinging. Our row is an implicit spring-damper
/// (the soft-constraint form: erp = hk / (hk + c), cfm = 1 / (h (hk + c)) scaled to the row's own effective
/// mass), which is stable for any strength, so the configured strength reaches the solver unchanged. Two
/// limits remain:
///  - The damper is capped at strength x PhysicsSettings::hingeMaxDampingTime. A configured damper far
///    above the strength (5000 against 200) would make a bent frame creep back over tens of seconds; the
///    cap keeps the joint slightly springy.
///  - Bullet's solver iterates a soft row as  impulse <- rhs - cfm * impulse, which diverges once cfm
///    reaches 1, i.e. for springs soft next to the step. There the row applies the spring impulse
///    explicitly instead, which is stable in exactly that range; in between, cfm is held at 0.5 (slightly
///    firmer than asked).
class HingeConstraint final : public btGeneric6DofSpring2Constraint {
 public:
  /// Frames are Bullet's: the joint's x axis is the hinge axis in each body's frame.
  HingeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB,
                  const HingeDesc& desc, const PhysicsSettings& settings);

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;

  /// The hinge angle in degrees (0 at creation), as Bullet measures it: wrapped into -180..180. Computed from
  /// the bodies' current poses, so it is fresh between steps too. Refreshes only values the next step
  /// recomputes.
  float AngleDegrees();

 private:
  enum class SpringRow { None, Implicit, Explicit };

  bool useSpring_ = false;
  btScalar stiffness_ = 0;
  btScalar damping_ = 0;
  btScalar target_ = 0;  // radians
  int baseRows_ = 0;
  SpringRow row_ = SpringRow::None;
  btScalar invMassSum_ = 0;  // the row's K = 1 / effective mass, from getInfo1
};

}  // namespace engine::bullet
