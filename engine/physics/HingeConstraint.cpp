// Hinge joint on Bullet: free x axis, angle limits, and an implicit spring row.
#include "engine/physics/HingeConstraint.h"

#include <algorithm>
#include <cmath>

namespace engine::bullet {

namespace {

constexpr int FreeAxis = 3;  // angular x: with the XYZ order only x or z can turn freely; a free y drifts
// Bullet's per-row softness must stay below 1 for its iteration to converge; keep a margin.
constexpr btScalar MaxImplicitCfm = 0.5f;
// Above this the spring is soft enough next to the step for an explicit impulse: (wh)^2 + c h K <= 0.5.
constexpr btScalar MinExplicitCfm = 2.0f;

}  // namespace

HingeConstraint::HingeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                 const btTransform& frameB, const HingeDesc& desc,
                                 const PhysicsSettings& settings)
    : btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ) {
  for (int i = 0; i < 3; ++i) setLimit(i, 0, 0);
  setLimit(4, 0, 0);
  setLimit(5, 0, 0);
  setLimit(FreeAxis, 1, -1);  // lower above upper: free
  if (desc.useLimits) {
    const float range = desc.limits.max - desc.limits.min;
    // A measured angle lives in -180..180, so a range of a full turn or more can never be reached: leave the
    // axis free (that is what -20..500 means). A shorter range is clamped into what can be measured rather
    // than wrapped, since wrapping 500 to 140 would turn a nearly free joint into a tight one.
    if (range < 360.0f) {
      const float lo = std::clamp(desc.limits.min, -180.0f, 180.0f);
      const float hi = std::clamp(desc.limits.max, -180.0f, 180.0f);
      setLimit(FreeAxis, lo * SIMD_RADS_PER_DEG, hi * SIMD_RADS_PER_DEG);
      setBounce(FreeAxis, std::clamp(desc.limits.bounciness, 0.0f, 1.0f));
    }
  }
  for (int i = 0; i < 6; ++i) setParam(BT_CONSTRAINT_STOP_ERP, settings.jointErp, i);

  useSpring_ = desc.useSpring && (desc.spring.strength > 0 || desc.spring.damper > 0);
  stiffness_ = std::max(0.0f, desc.spring.strength);
  damping_ = std::max(0.0f, desc.spring.damper);
  if (stiffness_ > 0) damping_ = std::min(damping_, stiffness_ * settings.hingeMaxDampingTime);
  target_ = btNormalizeAngle(desc.spring.targetAngle * SIMD_RADS_PER_DEG);
}

void HingeConstraint::getInfo1(btConstraintInfo1* info) {
  btGeneric6DofSpring2Constraint::getInfo1(info);  // also refreshes the axes and angles used below
  baseRows_ = info->m_numConstraintRows;
  row_ = SpringRow::None;
  if (!useSpring_) return;
  const btVector3 axis = getAxis(0);
  invMassSum_ = axis.dot(getRigidBodyA().getInvInertiaTensorWorld() * axis) +
                axis.dot(getRigidBodyB().getInvInertiaTensorWorld() * axis);
  if (invMassSum_ <= SIMD_EPSILON) return;  // neither side can turn (static or kinematic): nothing to push
  row_ = SpringRow::Implicit;               // refined in getInfo2, which knows the step
  info->m_numConstraintRows += 1;
}

void HingeConstraint::getInfo2(btConstraintInfo2* info) {
  btGeneric6DofSpring2Constraint::getInfo2(info);
  if (row_ == SpringRow::None) return;

  const btScalar h = btScalar(1) / info->fps;
  const btVector3 axis = getAxis(0);
  const int srow = baseRows_ * info->rowskip;
  for (int i = 0; i < 3; ++i) {
    info->m_J1angularAxis[srow + i] = axis[i];
    info->m_J2angularAxis[srow + i] = -axis[i];
  }
  // Positive row velocity makes the measured angle grow, as in Bullet's own limit rows.
  const btScalar error = btNormalizeAngle(getAngle(0) - target_);
  const btScalar soft = h * stiffness_ + damping_;
  const btScalar cfm = soft > 0 ? btScalar(1) / (h * soft * invMassSum_) : SIMD_INFINITY;
  if (cfm < MinExplicitCfm) {
    const btScalar erp = soft > 0 ? h * stiffness_ / soft : 0;
    info->m_constraintError[srow] = -info->fps * erp * error;
    info->cfm[srow] = std::min(cfm, MaxImplicitCfm);
    info->m_lowerLimit[srow] = -SIMD_INFINITY;
    info->m_upperLimit[srow] = SIMD_INFINITY;
    return;
  }
  // Explicit: apply this step's spring impulse exactly, by asking for the velocity it would give and capping
  // the row's impulse at it.
  const btVector3 relative = getRigidBodyA().getAngularVelocity() - getRigidBodyB().getAngularVelocity();
  const btScalar rate = axis.dot(relative);
  const btScalar impulse = -h * (stiffness_ * error + damping_ * rate);
  info->m_constraintError[srow] = rate + impulse * invMassSum_;
  info->cfm[srow] = 0;
  info->m_lowerLimit[srow] = std::min<btScalar>(0, impulse);
  info->m_upperLimit[srow] = std::max<btScalar>(0, impulse);
}

float HingeConstraint::AngleDegrees() {
  calculateTransforms();
  return getAngle(0) * SIMD_DEGS_PER_RAD;
}

}  // namespace engine::bullet
