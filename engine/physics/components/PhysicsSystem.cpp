/*
 * Keeps the scene's colliders and hinges matched to bodies and joints in the physics world.
 * Registration only queues components; SyncNow builds them, bodies before joints. Step then pushes
 * changed flags, layers and poses to the world, advances it, writes moved bodies back to
 * transforms and delivers contacts. Bodies carry a packed object id rather than a pointer, so a
 * result about a destroyed collider resolves to null and is dropped. The synced fields on each
 * collider record what the world was last told.
 */
#include "engine/physics/components/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsError.h"
#include "engine/physics/components/Collision.h"
#include "engine/physics/components/RigidBody.h"

namespace engine {

namespace {

// Generation goes in the high half and index in the low: index 5, generation 2 gives 0x200000005,
// which Unpack splits again.
std::uint64_t Pack(ObjectId id) { return (std::uint64_t(id.generation) << 32) | id.index; }
ObjectId Unpack(std::uint64_t v) { return {uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }

// Compared exactly, so the smallest move by code is sent on; this relies on Step storing poses as
// read back from the transform.
bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// A rigid body moves the colliders of its own object; a collider below a rigid body follows it as a kinematic
// body; a collider with no rigid body above it is scenery.
enum class Motion { Rigid, Follower, Scenery };

Motion MotionOf(const Collider& c) {
  if (c.attachedRigidbody()) return Motion::Rigid;
  for (const GameObject* p = c.gameObject().parent(); p; p = p->parent())
    if (p->GetComponent<RigidBody>()) return Motion::Follower;
  return Motion::Scenery;
}

}  // namespace

PhysicsSystem::PhysicsSystem(const PhysicsSettings& settings) : world_(settings) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::Shutdown() {
  pendingColliders_.clear();
  pendingJoints_.clear();
}

void PhysicsSystem::LoadLayerMatrix(const std::string& path, const std::string& displayName) {
  nlohmann::json j = ReadJsonFile(path, displayName);
  world_.LoadLayerMatrix(j, displayName);
}

Collider* PhysicsSystem::ColliderOf(std::uint64_t userData) {
  return dynamic_cast<Collider*>(ObjectRegistry::Resolve(Unpack(userData)));
}

void PhysicsSystem::Register(Collider* c) {
  c->system_ = this;
  pendingColliders_.emplace_back(c);
}

void PhysicsSystem::Register(HingeJoint* j) {
  j->system_ = this;
  pendingJoints_.emplace_back(j);
}

// A collider still queued has no body, so there is nothing to destroy. A built one leaves its
// entry in colliders_, where the null id makes Step skip it.
void PhysicsSystem::Unregister(Collider* c) {
  if (!c->body_.IsNull()) {
    world_.DestroyBody(c->body_);
    c->body_ = {};
    ++missingColliders_;
  }
}

void PhysicsSystem::Unregister(HingeJoint* j) {
  if (!j->joint_.IsNull()) world_.DestroyJoint(j->joint_);
  j->joint_ = {};
}

void PhysicsSystem::BuildBody(Collider& c) {
  const Transform& t = c.transform();
  Vec3 s = t.lossyScale();
  // A radius can take only one factor, so the largest axis is used, while height follows y: scale
  // (1, 2, 3) turns radius 0.5 and height 2 into 1.5 and 4.
  float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  BodyDesc d;
  d.shape = c.Shape();
  d.shape.radius *= k;
  d.shape.height *= std::fabs(s.y);
  d.shape.halfExtents = Scale(d.shape.halfExtents, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  // Signed scale here, unlike the sizes: a mirrored object mirrors its offset, so centre x 1 at
  // scale -2 lands at -2.
  d.shape.center = Scale(d.shape.center, s);
  d.pose = {t.position(), t.rotation()};
  d.isTrigger = c.isTrigger;
  d.isEnabled = c.IsActiveAndEnabled();
  d.layer = c.gameObject().layer();
  d.friction = c.friction;
  d.restitution = c.bounciness;
  d.userData = Pack(c.Id());
  switch (MotionOf(c)) {
    case Motion::Rigid: {
      RigidBody* rb = c.attachedRigidbody();
      d.mass = rb->mass;
      d.isKinematic = rb->isKinematic;
      d.linearDamping = rb->drag;
      d.angularDamping = rb->angularDrag;
      break;
    }
    case Motion::Follower:
      d.isKinematic = true;
      break;
    case Motion::Scenery:
      d.isStatic = true;
      break;
  }
  c.body_ = world_.CreateBody(d);
  // Records what the body was made with, so the SyncCollider call later in the same step sends
  // nothing twice.
  c.syncedEnabled_ = d.isEnabled;
  c.syncedLayer_ = d.layer;
  c.syncedPosition_ = d.pose.position;
  c.syncedRotation_ = d.pose.rotation;
  colliders_.emplace_back(&c);
}

void PhysicsSystem::BuildJoint(HingeJoint& j) {
  Collider* own = j.gameObject().GetComponent<Collider>();
  RigidBody* other = j.connectedBody.Get();
  Collider* otherCollider = other ? other->gameObject().GetComponent<Collider>() : nullptr;
  // A connectedBody that was never set passes and leaves the default id in the description; one
  // that was set must still have a built body.
  if (!own || own->body_.IsNull() ||
      (j.connectedBody.WasSet() && (!otherCollider || otherCollider->body_.IsNull())))
    return;  // a body is gone: the joint holds nothing, as if it had broken
  HingeDesc d;
  d.body = own->body_;
  d.connectedBody = otherCollider ? otherCollider->body_ : BodyId{};
  d.anchor = j.anchor;
  d.axis = j.axis;
  d.useSpring = j.useSpring;
  d.spring = j.spring;
  d.useLimits = j.useLimits;
  d.limits = j.limits;
  d.enableCollision = j.enableCollision;
  j.joint_ = world_.CreateHinge(d);
  j.built_ = true;
}

void PhysicsSystem::SyncNow() {
  if (!pendingColliders_.empty()) {
    auto pending = std::move(pendingColliders_);
    // A moved-from vector has no guaranteed contents, so it is cleared; colliders registered
    // during the loop then wait in it for the next sync.
    pendingColliders_.clear();
    for (auto& r : pending)
      if (Collider* c = r.Get()) BuildBody(*c);
  }
  // Joints come after the bodies, because BuildJoint gives up on a null body id and the joint is
  // not queued again.
  if (!pendingJoints_.empty()) {
    auto pending = std::move(pendingJoints_);
    pendingJoints_.clear();
    for (auto& r : pending)
      if (HingeJoint* j = r.Get()) BuildJoint(*j);
  }
}

void PhysicsSystem::SyncCollider(Collider& c) {
  bool enabled = c.IsActiveAndEnabled();
  if (enabled != c.syncedEnabled_) {
    world_.SetEnabled(c.body_, enabled);
    c.syncedEnabled_ = enabled;
  }
  int layer = c.gameObject().layer();
  if (layer != c.syncedLayer_) {
    world_.SetLayer(c.body_, layer);
    c.syncedLayer_ = layer;
  }
  const Transform& t = c.transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  if (!Same(p, c.syncedPosition_) || !Same(q, c.syncedRotation_)) {
    // Moved by code since the last step (a follower riding its parent, scenery, or a teleport).
    world_.SetPose(c.body_, {p, q});
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
  }
}

void PhysicsSystem::Step(float fixedDelta) {
  SyncNow();
  size_t missing = 0;
  for (auto& r : colliders_) {
    Collider* c = r.Get();
    if (!c || c->body_.IsNull()) {
      ++missing;
      continue;
    }
    SyncCollider(*c);
  }
  // Compacts only when over 64 entries and over a quarter are dead, which spares a sweep on each
  // step: of 400, 100 missing stay and 101 trigger it.
  if (missing > 64 && missing * 4 > colliders_.size())
    std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r || r->body_.IsNull(); });

  world_.Step(fixedDelta);

  world_.ForEachMovedBody([](const MovedBody& m) {
    Collider* c = ColliderOf(m.userData);
    if (!c) return;
    Transform& t = c->gameObject().transform();
    t.SetPosition(m.position);
    t.SetRotation(m.rotation);
    // Read back what the transform now holds, so rounding through the parent chain does not look like a move.
    c->syncedPosition_ = t.position();
    c->syncedRotation_ = t.rotation();
  });
  Dispatch();
}

void PhysicsSystem::Dispatch() {
  // Copied: a callback may destroy colliders or create bodies, which the next step will see.
  std::vector<ContactEvent> events = world_.Contacts();
  // Held as Refs, so a component destroyed by an earlier callback resolves to null instead of
  // dangling.
  std::vector<Ref<Component>> targets;
  auto send = [&](Collider* self, Collider* other, const ContactEvent& e, bool selfIsA) {
    if (!self || !other) return;
    targets.clear();
    for (const auto& comp : self->gameObject().components()) targets.emplace_back(comp.get());
    // The event normal is taken as it is for side A and negated for side B, so it points towards
    // the receiver each time.
    Collision col{other, &other->gameObject(), e.point, selfIsA ? e.normal : -e.normal, e.relativeSpeed};
    for (auto& r : targets) {
      Component* comp = r.Get();
      // Both are tested again before each call; once the other collider dies, the remaining
      // components hear nothing of this event.
      if (!comp || !other->IsAlive()) continue;
      switch (e.kind) {
        case ContactKind::TriggerBegin:
          comp->OnTriggerBegin(*other);
          break;
        case ContactKind::TriggerEnd:
          comp->OnTriggerEnd(*other);
          break;
        case ContactKind::CollisionBegin:
          comp->OnCollisionBegin(col);
          break;
        case ContactKind::CollisionEnd:
          comp->OnCollisionEnd(col);
          break;
      }
    }
  };
  for (const ContactEvent& e : events) {
    Collider* a = ColliderOf(e.userA);
    Collider* b = ColliderOf(e.userB);
    send(a, b, e, true);
    // Re-resolved: the first side's callbacks may have destroyed either collider.
    send(ColliderOf(e.userB), ColliderOf(e.userA), e, false);
  }
}

std::optional<PhysicsHit> PhysicsSystem::Raycast(const Ray& ray, float maxDistance,
                                                 uint32_t layerMask) const {
  auto hit = world_.Raycast(ray, maxDistance, layerMask, false);
  if (!hit) return std::nullopt;
  Collider* c = ColliderOf(hit->userData);
  // The hit was on a collider now gone; the search does not go on behind it.
  if (!c) return std::nullopt;
  return PhysicsHit{hit->point, hit->normal, hit->distance, c};
}

}  // namespace engine
