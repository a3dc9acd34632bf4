// A rigid body on a game object: mass, kinematic or dynamic, velocity.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class PhysicsSystem;

/// Gives the collider on the same object a mass, so the simulation moves it (dynamic) or the game moves it
/// (kinematic). Without a RigidBody a collider is moved only by its transform. Changes reach the world at
/// once when the body exists, else when the physics system builds it at the start of the next step.
class RigidBody : public Component {
 public:
  float mass = 1;
  bool isKinematic = false;
  float drag = 0;  ///< linear damping
  float angularDrag = 0.05f;

  void Describe(FieldVisitor& v) override;

  void SetKinematic(bool kinematic);
  bool IsKinematic() const { return isKinematic; }
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);
  void WakeUp();
  void SetMass(float m);

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system() const;
};

}  // namespace engine
