// A collision shape on a game object, with trigger and enabled flags switchable at run time.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ShapeDesc.h"

namespace engine {

class RigidBody;
class PhysicsSystem;

/// One collider is one body of the physics world. With a RigidBody on the same object it is that rigid body;
/// without one it follows its transform (a child of a moving body, scenery moved by code, static ground).
/// The component's enabled flag and its object's active state decide whether it takes part in anything.
/// Trigger contacts and collisions are reported to every component on the collider's own object.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};
  float friction = 0.6f;
  float bounciness = 0;

  void Describe(FieldVisitor& v) override;
  void OnCreate() override;
  void OnDestroy() override;

  void SetTrigger(bool trigger);
  bool IsTrigger() const { return isTrigger; }
  /// The rigid body on the same object, if any.
  RigidBody* attachedRigidbody() const;
  BodyId bodyId() const { return body_; }
  /// The shape in the object's own space, before the object's scale is applied.
  virtual ShapeDesc Shape() const = 0;

 protected:
  void DescribeCommon(FieldVisitor& v);

 private:
  friend class PhysicsSystem;
  BodyId body_{};
  PhysicsSystem* system_ = nullptr;
  // What the world was last told, so each step sends only changes.
  bool syncedEnabled_ = true;
  int syncedLayer_ = -1;
  Vec3 syncedPosition_{};
  Quat syncedRotation_{};
};

}  // namespace engine
