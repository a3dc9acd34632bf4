// Everything needed to create a body in a PhysicsWorld.
#pragma once

#include <cstdint>

#include "engine/physics/Pose.h"
#include "engine/physics/ShapeDesc.h"

namespace engine {

/// Settings of a new body, read once by PhysicsWorld::CreateBody. The flags combine as follows: a static body
/// is a collider with no rigid body (it never moves by itself and cannot become dynamic); otherwise the body
/// is a rigid body, kinematic (moved only by SetPose/MoveKinematic) or dynamic (moved by the simulation,
/// needs mass > 0). A trigger reports contacts but pushes nothing. A disabled body takes part in no contact
/// and no raycast, but a dynamic one still falls and still hangs on its joints.
struct BodyDesc {
  ShapeDesc shape;
  Pose pose;
  float mass = 1.0f;  ///< Kept while kinematic, used when the body turns dynamic.
  bool isKinematic = false;
  bool isStatic = false;
  bool isTrigger = false;
  bool isEnabled = true;
  int layer = 0;  ///< 0..31; which layers meet is decided by the world's layer matrix.
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  float friction = 0.6f;
  float restitution = 0.0f;
  std::uint64_t userData = 0;  ///< Handed back untouched in contacts, raycasts and moved-body reports.
};

}  // namespace engine
