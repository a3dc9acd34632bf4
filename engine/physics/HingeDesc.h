// Settings of a hinge joint between two bodies, as authored; the world maps them onto what it can enforce.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"

namespace engine {

/// A spring that pulls the hinge angle towards `targetAngle` (degrees). Strength in torque per radian, damper
/// in torque per radian per second. The world keeps these values as given and decides what reaches the solver
/// (engine/physics/README.md, "Hinge joints").
struct HingeSpring {
  float strength = 0.0f;
  float damper = 0.0f;
  float targetAngle = 0.0f;
};

/// Angle limits in degrees, measured from the pose the bodies had when the joint was made. A range of 360
/// degrees or more leaves the axis free. `bounceMinVelocity` and `contactDistance` are kept for the record:
/// the solver has no use for them.
struct HingeLimits {
  float min = 0.0f;
  float max = 0.0f;
  float bounciness = 0.0f;
  float bounceMinVelocity = 0.0f;
  float contactDistance = 0.0f;
};

/// A hinge lying on `body`, joined to `connectedBody` (or to the world when that is null). Anchor and axis
/// are in `body`'s local space; the connected body's side is taken from where it stands when the joint is
/// made.
struct HingeDesc {
  BodyId body;
  BodyId connectedBody;
  Vec3 anchor;
  Vec3 axis{1, 0, 0};
  bool useSpring = false;
  HingeSpring spring;
  bool useLimits = false;
  HingeLimits limits;
  bool enableCollision = false;  ///< Whether the two joined bodies still collide with each other.
};

}  // namespace engine
