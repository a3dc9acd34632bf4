// World-wide physics settings, fixed when the world is made.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Settings of a PhysicsWorld. The defaults are tuned for chains of small jointed spheres at 50 Hz.
struct PhysicsSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float fixedStep = 0.02f;  ///< Length of one Step() when no step length is given, in seconds.
  /// Jointed chains need more passes than the solver's usual 10 to hold their shape under load.
  int solverIterations = 20;
  /// How firmly joints correct their drift each step (0..1): the share of a joint's position error removed
  /// per step.
  float jointErp = 0.8f;
  /// A body whose speeds stay below these for two seconds goes to sleep (metres and radians per second).
  float sleepLinearThreshold = 0.1f;
  float sleepAngularThreshold = 0.2f;
  /// Upper bound of a hinge spring's damper, as a multiple of its strength (seconds): the time a bent joint
  /// takes to come back. Beyond it a heavy damper only makes a bent frame creep back over many seconds.
  float hingeMaxDampingTime = 0.05f;
  /// A solid pair counts as touching while its nearest points are at most this far apart (metres). Resting
  /// contacts hover within a hair of zero, so a strict zero would make them end and begin again every few
  /// steps. Triggers touch only on real overlap (distance <= 0).
  float touchDistance = 0.005f;
};

}  // namespace engine
