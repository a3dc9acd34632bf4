// A patterned ground and a shadow under every part of every vehicle, so motion and contact read at a glance.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/BodyId.h"
#include "engine/render/components/MeshRenderer.h"

namespace engine {
class Collider;
}

namespace game {

/// A scene component: draws the checker on the ground (whatever the level puts on layer 7) and keeps a round
/// shadow on the ground under each solid part of a vehicle in play (layers 8 to 11), darker and tighter the
/// closer the part is to the ground, so contact and height show from any angle.
class GroundShadows : public engine::Component {
 public:
  float gridSize = 1;
  float maxHeight = 3;  // higher parts cast none
  float darkness = 0.38f;
  void Describe(engine::FieldVisitor& v) override;
  void OnFrame() override;

 private:
  std::vector<engine::Ref<engine::MeshRenderer>> _pool;
  std::vector<engine::BodyId> _ground;  // this frame's, kept to reuse their memory
  std::vector<engine::Collider*> _casters;
};

}  // namespace game
