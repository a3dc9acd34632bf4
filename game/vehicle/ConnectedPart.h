// A physical piece of a vehicle that hinge joints can hold: spheres, bodies and wheels.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/RigidBody.h"

namespace game {

class ConnectedPart : public engine::Component {
 public:
  /// Raised when the part has lost its last holding joint.
  engine::Event<> OnLoseConnections;
  engine::Ref<engine::RigidBody> Rb;
  engine::Ref<engine::Collider> Collider;
  /// The parts this part has been linked with by a joint. Entries are never removed; they may go missing.
  std::vector<engine::Ref<ConnectedPart>> ConnectedParts;
  /// The joints that hold this part in the vehicle. Entries are never removed; they may go missing.
  std::vector<engine::Ref<engine::HingeJoint>> JointHolders;

  // The lists are authored too: an enemy template carries its vehicle's joint bookkeeping as built.
  void Describe(engine::FieldVisitor& v) override {
    v.Field("Rb", Rb);
    v.Field("Collider", Collider);
    v.Field("ConnectedParts", ConnectedParts);
    v.Field("JointHolders", JointHolders);
  }

  bool IsConnectedTo(const ConnectedPart* part) const {
    for (const auto& p : ConnectedParts)
      if (p.Get() == part) return true;
    return false;
  }
  /// Holding joints that still exist.
  size_t LiveHolderCount() const {
    size_t n = 0;
    for (const auto& j : JointHolders) n += bool(j);
    return n;
  }
};

}  // namespace game
