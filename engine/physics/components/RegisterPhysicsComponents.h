// Makes the physics component types known to templates by name.
#pragma once

namespace engine {
/// Registers RigidBody, the four colliders and HingeJoint under those names; call once at start-up.
void RegisterPhysicsComponents();
}  // namespace engine
