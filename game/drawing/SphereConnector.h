// One sphere of a drawn stroke: invisible kinematic trigger while drawing, a physical part in play.
#pragma once

#include "engine/core/Task.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleEffect.h"
#include "game/vehicle/ConnectedPart.h"

namespace game {

class SphereConnector : public ConnectedPart {
 public:
  bool HasContactWithWheels = false;
  bool HasContactWithPlayer = false;
  /// The joints this sphere's initializer made to other spheres and to wheels; they lie on this object.
  std::vector<engine::Ref<engine::HingeJoint>> HingeJoints;

  SphereConnector* Neighborn() const { return _neighborn.Get(); }
  void SetNeighborn(SphereConnector* s) { _neighborn = s; }
  engine::MeshRenderer* MeshRenderer() const { return _renderer.Get(); }

  /// Turns the rigid body dynamic one frame later.
  void EnablePhysics();
  /// Lets go of wheels and holders, vanishes with particles, and destroys the object 5 s later. Runs on the
  /// sphere itself, so it stops when the sphere is destroyed.
  engine::Task RemoveConnection();
  /// True once RemoveConnection has begun: the sphere is out of its vehicle and about to go.
  bool IsBreaking() const { return _breaking; }

  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;

 private:
  engine::Task EnablePhysicsRoutine();
  engine::Ref<SphereConnector> _neighborn;
  engine::Ref<engine::ParticleEffect> _particles;
  engine::Ref<engine::MeshRenderer> _renderer;
  engine::Ref<engine::Collider> _collider;
  bool _breaking = false;
};

}  // namespace game
