/*
 * Holds a drawn sphere still until play, then frees it and, when it breaks, takes it out of the
 * vehicle. Creation makes the body kinematic, and EnablePhysics starts the task that releases it.
 * RemoveConnection cuts joints first, then hides the sphere and raises its event, and destroys the
 * object after the wait.
 */
#include "game/drawing/SphereConnector.h"

#include "engine/core/Scene.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace game {

void SphereConnector::Describe(engine::FieldVisitor& v) {
  ConnectedPart::Describe(v);
  v.Field("HasContactWithWheels", HasContactWithWheels);
  v.Field("HasContactWithPlayer", HasContactWithPlayer);
  v.Field("HingeJoints", HingeJoints);
  v.Field("_particles", _particles);
  v.Field("_renderer", _renderer);
}

void SphereConnector::OnCreate() {
  if (engine::RigidBody* rb = Rb.Get()) rb->SetKinematic(true);
  _collider = gameObject().GetComponent<engine::Collider>();
}

void SphereConnector::EnablePhysics() { EnablePhysicsRoutine(); }

engine::Task SphereConnector::EnablePhysicsRoutine() {
  co_await engine::NextFrame();
  if (engine::RigidBody* rb = Rb.Get()) rb->SetKinematic(false);
}

engine::Task SphereConnector::RemoveConnection() {
  _breaking = true;
  // SphereInitializer adds a ConnectedParts entry with a joint to a sphere but not with one to a
  // wheel, so a surplus points to wheels: two spheres and one wheel give 3 joints against 2 parts.
  if (HingeJoints.size() > ConnectedParts.size()) {
    for (auto& j : HingeJoints) {
      engine::HingeJoint* joint = j.Get();
      if (!joint || !joint->connectedBody) continue;
      auto* wheel = joint->connectedBody->gameObject().GetComponent<WheelConnectedPart>();
      if (!wheel) continue;
      std::erase_if(wheel->JointHolders, [joint](const auto& h) { return h.Get() == joint; });
      wheel->RemoveHolder();
      wheel->RemoveWheel();
      scene().Destroy(joint);
    }
  }
  // These are the joints other spheres made to this one, and its joint to the body.
  for (auto& j : JointHolders)
    if (engine::HingeJoint* joint = j.Get()) scene().Destroy(joint);
  if (engine::MeshRenderer* r = _renderer.Get()) r->SetEnabled(false);
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
  if (engine::ParticleEffect* p = _particles.Get()) p->Play();
  if (OnLoseConnections.HasHandlers()) OnLoseConnections.Raise();
  co_await engine::WaitSeconds(5);
  scene().log().Emit("destroyed", {{"what", "sphere"}, {"name", gameObject().name()}});
  scene().Destroy(&gameObject());
}

}  // namespace game
