// Ties its sphere to the spheres, wheels and body it touches while the vehicle is assembled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class HingeJoint;
}

namespace game {

class SphereConnector;
class ConnectedPart;
class PlayerConnectedPart;

class SphereInitializer : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::HingeJoint* CreateJoint(ConnectedPart* part);
  engine::HingeJoint* CreateJoint(ConnectedPart* part, PlayerConnectedPart* player);
  engine::Ref<SphereConnector> _sphereConnector;
};

}  // namespace game
