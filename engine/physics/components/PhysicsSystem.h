// Ties the physics world to the scene: builds bodies and joints for components, keeps poses in step with
// transforms, and dispatches contacts to the components after each step.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/HingeJoint.h"

namespace engine {

struct PhysicsHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
};

/// One fixed step (Scene runs it after the components' OnStep):
///   1. new colliders become bodies; enabled state, layer and moved transforms reach the world;
///   2. new joints are made (both bodies exist by then);
///   3. the world steps;
///   4. dynamic bodies write their poses back to their transforms;
///   5. contact begins and ends go to every component on each collider's own object.
/// Contacts are never dispatched from inside the world's own callbacks.
class PhysicsSystem final : public SceneSystem {
 public:
  explicit PhysicsSystem(const PhysicsSettings& settings = {});
  ~PhysicsSystem() override;

  PhysicsWorld& world() { return world_; }
  const PhysicsWorld& world() const { return world_; }
  /// Reads the layer collision matrix (authored data); PhysicsError naming the file on a fault.
  void LoadLayerMatrix(const std::string& path, const std::string& displayName);

  void Step(float fixedDelta) override;
  void Shutdown() override;

  /// The nearest enabled, non-trigger collider along the ray on a layer of `layerMask`.
  std::optional<PhysicsHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const;
  /// Builds the bodies and joints that are pending now (normally done at the start of each step).
  void SyncNow();

  void Register(Collider* c);
  void Register(HingeJoint* j);
  void Unregister(Collider* c);
  void Unregister(HingeJoint* j);
  static Collider* ColliderOf(std::uint64_t userData);

 private:
  void BuildBody(Collider& c);
  void BuildJoint(HingeJoint& j);
  void SyncCollider(Collider& c);
  void Dispatch();

  PhysicsWorld world_;
  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<Ref<HingeJoint>> pendingJoints_;
  std::vector<Ref<Collider>> colliders_;  // built bodies, compacted when entries go missing
  size_t missingColliders_ = 0;
};

}  // namespace engine
