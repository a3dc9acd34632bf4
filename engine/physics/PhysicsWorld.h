// A standalone rigid-body world: bodies, colliders, hinge joints, layer filtering, contacts and raycasts.
// Knows nothing of scene objects; the caller keeps ids and maps them onto its own objects through user data.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/HingeDesc.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Pose.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

namespace bullet {
struct WorldAccess;
}

/// A dynamic body that the last step may have moved, as listed by PhysicsWorld::MovedBodies.
struct MovedBody {
  BodyId id;
  std::uint64_t userData = 0;
  Vec3 position;
  Quat rotation;
};

/// The physics world. Single-threaded: every call, and Step, runs on the caller's thread, and no call is made
/// from inside another (the world never calls out while Bullet is working). The same sequence of calls gives
/// bit-identical results from run to run.
///
/// Ids: bodies and joints are named by generation-checked ids. Calls given a null or stale id do nothing and
/// report it: setters return false, getters return a neutral value (origin, zero, false).
class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const PhysicsSettings& Settings() const;

  // ---- Stepping
  // -------------------------------------------------------------------------------------------------

  /// Advances the world by one step of `dt` seconds (positive, else PhysicsError), then finds this step's
  /// contacts and moved bodies. Any events of the previous step are dropped.
  void Step(float dt);
  /// One step of Settings().fixedStep.
  void Step();

  /// Begins and ends found by the last Step, in a stable order (by the pair's ids). Valid until the next
  /// Step.
  const std::vector<ContactEvent>& Contacts() const;
  /// The awake dynamic bodies after the last Step with their poses; sleeping, kinematic and static bodies are
  /// left out, since they did not move. Valid until the next Step; an entry's id may have gone stale since.
  const std::vector<MovedBody>& MovedBodies() const;
  template <class F>
  void ForEachMovedBody(F&& f) const {
    for (const MovedBody& m : MovedBodies()) f(m);
  }

  // ---- Bodies
  // ---------------------------------------------------------------------------------------------------

  /// Creates a body at once (it takes part in the next Step). Throws PhysicsError naming the field of a bad
  /// value (a size that is not positive, a dynamic body without mass, a layer outside 0..31, a NaN pose).
  BodyId CreateBody(const BodyDesc& desc);
  /// Destroys the body and every joint attached to it, at once. Pairs it was touching end on the next Step
  /// (end events carry its now stale id and its user data). Returns false for a stale id.
  bool DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;
  std::size_t BodyCount() const;

  /// Switches a rigid body between kinematic and dynamic. Turning kinematic stops it dead; turning dynamic
  /// wakes it with its mass. Joints made meanwhile keep working. False for static bodies.
  bool SetKinematic(BodyId id, bool kinematic);
  bool IsKinematic(BodyId id) const;
  bool IsStatic(BodyId id) const;
  /// Makes the collider a trigger (reports, pushes nothing) or solid; bodies touching it are woken so they
  /// fall through or get pushed out on the next Step.
  bool SetTrigger(BodyId id, bool trigger);
  bool IsTrigger(BodyId id) const;
  /// A disabled body meets nothing and is skipped by raycasts; its touching pairs end on the next Step. A
  /// dynamic disabled body still moves and hangs on its joints.
  bool SetEnabled(BodyId id, bool enabled);
  bool IsEnabled(BodyId id) const;
  /// Throws PhysicsError for a layer outside 0..31; false for a stale id.
  bool SetLayer(BodyId id, int layer);
  int GetLayer(BodyId id) const;
  bool SetUserData(BodyId id, std::uint64_t userData);
  std::uint64_t GetUserData(BodyId id) const;

  /// Teleports the body: no sweep, no velocity from the jump (a dynamic body keeps its velocity and is
  /// woken). Raycasts see the new place at once.
  bool SetPose(BodyId id, const Pose& pose);
  Pose GetPose(BodyId id) const;
  /// Moves a kinematic body over the next Step, so it pushes what lies in its way. False for other bodies.
  bool MoveKinematic(BodyId id, const Pose& target);

  /// Velocities of dynamic bodies; setting a non-zero one wakes the body. False for kinematic and static
  /// bodies.
  bool SetLinearVelocity(BodyId id, Vec3 velocity);
  Vec3 GetLinearVelocity(BodyId id) const;
  bool SetAngularVelocity(BodyId id, Vec3 radiansPerSecond);
  Vec3 GetAngularVelocity(BodyId id) const;
  bool WakeUp(BodyId id);
  bool IsAwake(BodyId id) const;
  /// Mass must be positive (throws PhysicsError otherwise). A kinematic body keeps it for when it turns
  /// dynamic.
  bool SetMass(BodyId id, float mass);
  float GetMass(BodyId id) const;

  // ---- Layers
  // ---------------------------------------------------------------------------------------------------

  /// Changes one entry of the layer matrix and refilters every body. Throws PhysicsError for a bad layer.
  void SetLayerCollision(int a, int b, bool collide);
  /// Replaces the whole matrix from authored data (format: LayerMatrix). Throws PhysicsError naming `source`
  /// and the field; on error the matrix in force is kept.
  void LoadLayerMatrix(const nlohmann::json& data, std::string_view source);
  void SetLayerMatrix(const LayerMatrix& matrix);
  const LayerMatrix& GetLayerMatrix() const;

  // ---- Joints
  // ---------------------------------------------------------------------------------------------------

  /// Creates a hinge at once. Returns a null id when `body` (or a given `connectedBody`) is missing, stale or
  /// static; throws PhysicsError for bad values (a zero axis, min above max, NaN). The joint dies with either
  /// body.
  JointId CreateHinge(const HingeDesc& desc);
  bool DestroyJoint(JointId id);
  bool IsValid(JointId id) const;
  std::size_t JointCount() const;
  /// The settings as given to CreateHinge, unchanged by the backend's mapping.
  const HingeDesc* GetHingeDesc(JointId id) const;
  /// The hinge's current angle in degrees, wrapped into -180..180 (0 when made). 0 for a stale id.
  float GetHingeAngle(JointId id) const;
  /// The joints attached to a body, either side.
  std::vector<JointId> JointsOf(BodyId id) const;

  // ---- Queries
  // --------------------------------------------------------------------------------------------------

  /// The nearest enabled body along the ray within `maxDistance` whose layer is in `layerMask`. Triggers are
  /// skipped unless `includeTriggers` is set. The ray's direction need not be normalised.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask = 0xFFFFFFFFu,
                                    bool includeTriggers = false) const;
  /// As Raycast (triggers and disabled bodies skipped), against the listed bodies alone: no search of the
  /// world, for rays that only ever look for a few known bodies (the ground under each part of a vehicle).
  std::optional<RaycastHit> RaycastBodies(const Ray& ray, float maxDistance,
                                          const std::vector<BodyId>& bodies) const;

 private:
  friend struct bullet::WorldAccess;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
