// The physics world on Bullet: body and joint slots, filtering, stepping, contact gathering and queries.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/BulletAccess.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/HingeConstraint.h"
#include "engine/physics/PhysicsError.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(Quat q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

[[noreturn]] void Fail(const std::string& field, const std::string& problem) {
  throw PhysicsError(field + ": " + problem);
}

// The finite test is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise pass,
// and so would infinity.
void CheckPositive(float v, const char* field) {
  if (!Finite(v) || v <= 0) Fail(field, "must be a positive number, got " + std::to_string(v));
}
void CheckNonNegative(float v, const char* field) {
  if (!Finite(v) || v < 0) Fail(field, "must be zero or more, got " + std::to_string(v));
}
void CheckBodyLayer(int layer, const char* field) {
  if (layer < 0 || layer >= LayerMatrix::LayerCount)
    Fail(field, "must be a layer 0..31, got " + std::to_string(layer));
}

// CreateBody calls this before it builds anything, so a throw leaves the world untouched. Checking
// stops at the first bad field, which the message names.
void Validate(const BodyDesc& d) {
  const ShapeDesc& s = d.shape;
  switch (s.type) {
    case ShapeType::Sphere:
      CheckPositive(s.radius, "BodyDesc.shape.radius");
      break;
    case ShapeType::Box:
      CheckPositive(s.halfExtents.x, "BodyDesc.shape.halfExtents.x");
      CheckPositive(s.halfExtents.y, "BodyDesc.shape.halfExtents.y");
      CheckPositive(s.halfExtents.z, "BodyDesc.shape.halfExtents.z");
      break;
    case ShapeType::Capsule:
    case ShapeType::Cylinder:
      CheckPositive(s.radius, "BodyDesc.shape.radius");
      CheckPositive(s.height, "BodyDesc.shape.height");
      break;
  }
  if (!Finite(s.center)) Fail("BodyDesc.shape.center", "must be finite");
  if (!Finite(d.pose.position)) Fail("BodyDesc.pose.position", "must be finite");
  // The dot product is the squared length, so a quaternion shorter than about 1e-6 is refused.
  // ToBt normalizes the rotation later, and a length that small gives no usable direction.
  if (!Finite(d.pose.rotation) || Dot(d.pose.rotation, d.pose.rotation) < 1e-12f) {
    Fail("BodyDesc.pose.rotation", "must be a finite, non-zero quaternion");
  }
  if (d.isStatic && d.isKinematic)
    Fail("BodyDesc.isKinematic", "a static body has no rigid body to make kinematic");
  // A kinematic body needs a real mass too. Bullet is given 0 for it, but the value is kept for
  // the moment SetKinematic turns the body dynamic.
  if (!d.isStatic) CheckPositive(d.mass, "BodyDesc.mass");
  CheckBodyLayer(d.layer, "BodyDesc.layer");
  CheckNonNegative(d.linearDamping, "BodyDesc.linearDamping");
  CheckNonNegative(d.angularDamping, "BodyDesc.angularDamping");
  CheckNonNegative(d.friction, "BodyDesc.friction");
  CheckNonNegative(d.restitution, "BodyDesc.restitution");
}

void Validate(const HingeDesc& d) {
  if (!Finite(d.anchor)) Fail("HingeDesc.anchor", "must be finite");
  if (!Finite(d.axis) || d.axis.SqrLength() < 1e-12f)
    Fail("HingeDesc.axis", "must be a finite, non-zero vector");
  if (d.useSpring) {
    CheckNonNegative(d.spring.strength, "HingeDesc.spring.strength");
    CheckNonNegative(d.spring.damper, "HingeDesc.spring.damper");
    if (!Finite(d.spring.targetAngle)) Fail("HingeDesc.spring.targetAngle", "must be finite");
  }
  if (d.useLimits) {
    if (!Finite(d.limits.min)) Fail("HingeDesc.limits.min", "must be finite");
    if (!Finite(d.limits.max)) Fail("HingeDesc.limits.max", "must be finite");
    // Equal limits pass. Only a reversed pair is refused, because Bullet reads lower above upper
    // as a free axis.
    if (d.limits.min > d.limits.max) {
      Fail("HingeDesc.limits",
           "min (" + std::to_string(d.limits.min) + ") is above max (" + std::to_string(d.limits.max) + ")");
    }
    CheckNonNegative(d.limits.bounciness, "HingeDesc.limits.bounciness");
  }
  // A null connectedBody means the world, so it is let through before the two ids are compared.
  if (!d.connectedBody.IsNull() && d.connectedBody == d.body) {
    Fail("HingeDesc.connectedBody", "a joint cannot join a body to itself");
  }
}

// Generation-checked slots: a freed slot bumps its generation, so ids handed out before no longer match it.
template <class T>
class SlotArray {
 public:
  // An id is an index plus the generation the slot had when it was handed out. The first Add gives
  // {0, 1}; after Remove(0) the slot is at generation 2, the next Add gives {0, 2}, and Find(0, 1)
  // returns null although the slot is in use again.
  struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    T value{};
  };

  std::pair<std::uint32_t, std::uint32_t> Add(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back().generation = baseGeneration_;
    }
    Slot& s = slots_[index];
    s.alive = true;
    s.value = std::move(value);
    ++count_;
    return {index, s.generation};
  }
  T* Find(std::uint32_t index, std::uint32_t generation) {
    return const_cast<T*>(static_cast<const SlotArray&>(*this).Find(index, generation));
  }
  const T* Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.alive && s.generation == generation ? &s.value : nullptr;
  }
  void Remove(std::uint32_t index) {
    Slot& s = slots_[index];
    s.alive = false;
    s.value = T{};
    if (++s.generation == 0) s.generation = 1;  // 0 is the null id's
    free_.push_back(index);
    --count_;
  }
  /// With no slot alive: hands out ids as a new array would, index 0 first and every generation alike, so
  /// ids compare (and events sort) as in a fresh world; every generation is above any handed out before, so
  /// an old id stays stale.
  void Renew() {
    std::uint32_t top = baseGeneration_;
    for (const Slot& s : slots_) top = std::max(top, s.generation);
    baseGeneration_ = top + 1 == 0 ? 1 : top + 1;
    for (Slot& s : slots_) s.generation = baseGeneration_;
    free_.clear();
    for (std::uint32_t i = static_cast<std::uint32_t>(slots_.size()); i-- > 0;) free_.push_back(i);
  }
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot>& Slots() const { return slots_; }
  std::size_t Count() const { return count_; }

 private:
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;  // a stack: the top is the next index handed out
  std::size_t count_ = 0;
  std::uint32_t baseGeneration_ = 1;
};

}  // namespace

struct PhysicsWorld::Impl {
  struct Body {
    std::unique_ptr<btCollisionShape> child;  // the real shape when offset inside a compound
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* rigid = nullptr;  // object as a rigid body; null for static colliders
    btVector3 localInertia{0, 0, 0};
    float mass = 0;
    int layer = 0;
    bool kinematic = false;
    bool enabled = true;
    bool wakeQueued = false;  // its touching bodies are woken before the manifolds next change
    std::uint64_t userData = 0;
    // Joints that have this body at either end. DestroyBody works through this list, so
    // CreateHinge and DestroyJointRecord must keep it in step with the joint slots.
    std::vector<JointId> joints;
  };
  struct Joint {
    std::unique_ptr<bullet::HingeConstraint> constraint;
    BodyId a;
    BodyId b;  // null when joined to the world
    HingeDesc desc;
  };

  // Bullet's own objects. They carry history (the broadphase's proxy counter and tree, the order of the pair
  // cache, of the manifolds and of the world's object array), so an emptied world builds them anew: a scene
  // built after another plays exactly as in a fresh world (a level rebuilt for a replay plays its fight to
  // the bit).
  struct Bullet {
    explicit Bullet(const PhysicsSettings& settings) {
      world.setGravity(ToBt(settings.gravity));
      world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
      // Friction across the whole contact plane, not only along the way a point already slides: a body that
      // touches at one point (a sphere, a wheel) is otherwise free across that line, and a load the solver
      // brings to it there (through joints or other contacts) pushes it a little further every step.
      world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    }
    // Bullet's default pools hold 4096 contact manifolds and as many collision algorithms (4.4 MB, allocated
    // whole); the busiest fight (bench_fight) peaks at 272 of each, a level at about 100. Past the pool
    // Bullet takes them from the heap, so a bigger scene only allocates more.
    static btDefaultCollisionConstructionInfo PoolSizes() {
      btDefaultCollisionConstructionInfo info;
      info.m_defaultMaxPersistentManifoldPoolSize = 512;
      info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
      return info;
    }
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  };

  PhysicsSettings settings;
  std::unique_ptr<Bullet> bt;
  bool used = false;       // a body was made since Bullet's objects were built
  bool bulletNew = false;  // Bullet's objects were built anew when the world was emptied

  SlotArray<Body> bodies;
  SlotArray<Joint> joints;
  // Destroyed bodies and joints that Bullet still holds, in the order destroyed (a body with its object, or a
  // joint with its constraint). Bullet hears of them in one go before anything else reaches it: so a level
  // torn down whole (the world emptied) drops Bullet's objects at once instead of taking each body out of the
  // broadphase and the pair cache (a search of every pair, per body); otherwise each removal is made as it
  // would have been at once, in the same order.
  struct Gone {
    Body body;
    Joint joint;
    bool wakeJointBodies = false;  // a joint destroyed by itself wakes the bodies it held
  };
  std::vector<Gone> gone;
  LayerMatrix layers;
  ContactTracker tracker;
  std::vector<ContactEvent> events;
  std::vector<MovedBody> moved;
  std::vector<std::pair<btVector3, btVector3>> velocitiesBefore;  // by body slot, linear and angular
  std::vector<std::uint32_t> wakeQueue;                           // body slots whose touching bodies to wake

  explicit Impl(const PhysicsSettings& s) : settings(s), bt(std::make_unique<Bullet>(settings)) {}

  ~Impl() {
    Settle();
    for (auto& slot : joints.Slots()) {
      if (slot.alive) bt->world.removeConstraint(slot.value.constraint.get());
    }
    for (auto& slot : bodies.Slots()) {
      if (!slot.alive) continue;
      if (slot.value.rigid) {
        bt->world.removeRigidBody(slot.value.rigid);
      } else {
        bt->world.removeCollisionObject(slot.value.object.get());
      }
    }
  }

  // The world is empty (no body, so no joint): start over as a new world would.
  void FreshStart() {
    if (!bulletNew) bt = std::make_unique<Bullet>(settings);
    bulletNew = false;
    bodies.Renew();
    joints.Renew();
    tracker.Clear();
    wakeQueue.clear();
    used = false;
  }

  // Brings Bullet up to date with the bodies and joints destroyed since it last heard; every call that
  // reaches Bullet makes this first.
  void Settle() {
    if (gone.empty()) return;
    if (bodies.Count() == 0) {
      DropBullet();
    } else {
      for (Gone& g : gone) RemoveFromBullet(g);
    }
    gone.clear();
  }

  void RemoveFromBullet(Gone& g) {
    if (bullet::HingeConstraint* c = g.joint.constraint.get()) {
      if (g.wakeJointBodies) {
        c->getRigidBodyA().activate(true);
        c->getRigidBodyB().activate(true);
      }
      bt->world.removeConstraint(c);
      return;
    }
    Body& b = g.body;
    WakeTouching(b.object.get());
    // Removing the object drops its broadphase pairs and their manifolds, so nothing in Bullet points at it
    // after.
    if (b.rigid) {
      bt->world.removeRigidBody(b.rigid);
    } else {
      bt->world.removeCollisionObject(b.object.get());
    }
  }

  // Every body is gone: nothing is left to wake, and the next body made starts Bullet over anyway. The pairs
  // go first, each from the end of the cache (no search), which leaves Bullet's teardown of each object only
  // its broadphase leaf to free.
  void DropBullet() {
    btOverlappingPairCache* cache = bt->broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    while (pairs.size() > 0) {
      const btBroadphasePair& last = pairs[pairs.size() - 1];
      btBroadphaseProxy* p0 = last.m_pProxy0;
      btBroadphaseProxy* p1 = last.m_pProxy1;
      cache->removeOverlappingPair(p0, p1, &bt->dispatcher);
    }
    for (Gone& g : gone) {
      if (bullet::HingeConstraint* c = g.joint.constraint.get()) {
        c->getRigidBodyA().removeConstraintRef(c);
        c->getRigidBodyB().removeConstraintRef(c);
      }
    }
    bt.reset();  // before the objects it still lists
    bt = std::make_unique<Bullet>(settings);
    bulletNew = true;
  }

  Body* Find(BodyId id) { return id.IsNull() ? nullptr : bodies.Find(id.index, id.generation); }
  const Body* Find(BodyId id) const { return id.IsNull() ? nullptr : bodies.Find(id.index, id.generation); }
  Joint* Find(JointId id) { return id.IsNull() ? nullptr : joints.Find(id.index, id.generation); }
  const Joint* Find(JointId id) const { return id.IsNull() ? nullptr : joints.Find(id.index, id.generation); }

  std::optional<RaycastHit> HitOf(const btCollisionWorld::ClosestRayResultCallback& callback,
                                  float length) const;

  // Reads back the index and generation that CreateBody stored in the object. The casts between
  // signed and unsigned keep the bits, so large generations survive the trip.
  static BodyId IdOf(const btCollisionObject* o) {
    return {static_cast<std::uint32_t>(o->getUserIndex()), static_cast<std::uint32_t>(o->getUserIndex2())};
  }

  // One bit per layer: layer 9 gives 1 << 9 = 512, and layer 31 lands in the sign bit, which does
  // no harm as only bits are tested. A disabled body has group and mask 0, so it pairs with
  // nothing while staying in the Bullet world.
  int Group(const Body& b) const { return b.enabled ? static_cast<int>(1u << b.layer) : 0; }
  int Mask(const Body& b) const { return b.enabled ? static_cast<int>(layers.Mask(b.layer)) : 0; }

  // A changed group or mask only counts once the broadphase proxy is rebuilt, which also drops the body's
  // pairs.
  void Refilter(Body& b) {
    btBroadphaseProxy* proxy = b.object->getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = Group(b);
    proxy->m_collisionFilterMask = Mask(b);
    bt->world.refreshBroadphaseProxy(b.object.get());
  }

  void AddToWorld(Body& b) {
    if (b.rigid) {
      bt->world.addRigidBody(b.rigid, Group(b), Mask(b));
    } else {
      bt->world.addCollisionObject(b.object.get(), Group(b), Mask(b));
    }
  }

  // Bodies resting on this one sleep and would not notice it change; wake them. Queued, since finding them
  // walks every manifold of the world: a step that teleports many bodies walks them once. The manifolds only
  // change inside a step or when a body's pairs are dropped, and waking only ever wakes, so waking the queue
  // just before either wakes exactly the bodies that waking at once would have.
  void QueueWake(std::uint32_t index) {
    Body& b = bodies.Slots()[index].value;
    if (b.wakeQueued) return;
    b.wakeQueued = true;
    wakeQueue.push_back(index);
  }
  bool WakeQueued(const btCollisionObject* o) const {
    return bodies.Slots()[static_cast<std::uint32_t>(o->getUserIndex())].value.wakeQueued;
  }
  void WakeQueuedTouching() {
    if (wakeQueue.empty()) return;
    const int n = bt->dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = bt->dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      if (WakeQueued(o0) && !o1->isStaticObject()) const_cast<btCollisionObject*>(o1)->activate(true);
      if (WakeQueued(o1) && !o0->isStaticObject()) const_cast<btCollisionObject*>(o0)->activate(true);
    }
    for (std::uint32_t index : wakeQueue) bodies.Slots()[index].value.wakeQueued = false;
    wakeQueue.clear();
  }
  // At once, for a change that drops the body's pairs.
  void WakeTouching(const btCollisionObject* object) {
    WakeQueuedTouching();
    const int n = bt->dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = bt->dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* other = nullptr;
      if (m->getBody0() == object) other = m->getBody1();
      if (m->getBody1() == object) other = m->getBody0();
      if (other && !other->isStaticObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
  }

  std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s) {
    switch (s.type) {
      case ShapeType::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
      case ShapeType::Box:
        return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      case ShapeType::Capsule:
        // The height of a capsule is its full length, caps included, while Bullet wants the
        // distance between the cap centres: radius 0.5 and height 2 give 1. A height below two
        // radii gives 0, which is a sphere.
        return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
      case ShapeType::Cylinder:
        // Bullet takes half extents, with the cylinder's axis along y: radius 0.5 and height 2
        // become (0.5, 1, 0.5).
        return std::make_unique<btCylinderShape>(btVector3(s.radius, s.height / 2, s.radius));
    }
    return nullptr;
  }

  void DestroyJointRecord(std::uint32_t index, bool wakeBodies) {
    Joint& j = joints.Slots()[index].value;
    const JointId id{index, joints.Slots()[index].generation};
    for (BodyId bid : {j.a, j.b}) {
      if (Body* b = Find(bid)) std::erase(b->joints, id);
    }
    gone.push_back({Body{}, std::move(j), wakeBodies});
    joints.Remove(index);
  }

  void CollectContacts() {
    std::vector<TouchingPair>& pairs = tracker.Current();
    const int n = bt->dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = bt->dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      // Pairs that push nothing (a trigger, or two unmovable bodies) may pass right through each other, and a
      // persisted point then keeps a deep negative distance long after they part. Their points are worth
      // nothing to the solver, so they are judged on this step's fresh points alone and cleared below.
      const bool noResponse = !bt->dispatcher.needsResponse(o0, o1);
      const btScalar touch = noResponse ? btScalar(0) : btScalar(settings.touchDistance);
      const int points = m->getNumContacts();
      int deepest = -1;
      btScalar depth = 0;
      for (int p = 0; p < points; ++p) {
        const btScalar d = m->getContactPoint(p).getDistance();
        if (d <= touch && (deepest < 0 || d < depth)) {
          deepest = p;
          depth = d;
        }
      }
      if (deepest >= 0) {
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        TouchingPair pair;
        BodyId id0 = IdOf(o0);
        BodyId id1 = IdOf(o1);
        Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
        if (id1.Packed() < id0.Packed()) {
          std::swap(id0, id1);
          std::swap(o0, o1);
          normal = -normal;
        }
        pair.a = id0;
        pair.b = id1;
        pair.userA = bodies.Slots()[id0.index].value.userData;
        pair.userB = bodies.Slots()[id1.index].value.userData;
        pair.point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * btScalar(0.5));
        pair.normal = normal;
        pair.depth = depth;
        pair.trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                        btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        pairs.push_back(pair);
      }
      // Only when the next step will look at the pair again: two sleepers are skipped, and their points must
      // stay.
      if (noResponse && (o0->isActive() || o1->isActive())) m->clearManifold();
    }
    events.clear();
    tracker.Finish(events);
    for (ContactEvent& e : events) {
      const bool begin = e.kind == ContactKind::TriggerBegin || e.kind == ContactKind::CollisionBegin;
      e.relativeSpeed = (PointVelocity(e.a, e.point, begin) - PointVelocity(e.b, e.point, begin)).Length();
    }
  }

  // A begin reports how fast the bodies met, so it uses the velocities from before the step resolved the
  // impact.
  void SaveVelocities() {
    auto& slots = bodies.Slots();
    // Indexed by body slot, free slots included, so that PointVelocity can look a body up by its
    // id's index. Static and free slots hold zero.
    velocitiesBefore.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const btRigidBody* rb = slots[i].alive ? slots[i].value.rigid : nullptr;
      velocitiesBefore[i] = rb ? std::pair{rb->getLinearVelocity(), rb->getAngularVelocity()}
                               : std::pair{btVector3(0, 0, 0), btVector3(0, 0, 0)};
    }
  }

  // Velocity of the body's material at a world point: linear + angular x arm. Turning at (0, 0, 2)
  // with an arm of (1, 0, 0) adds (0, 2, 0). Static bodies count as still, and so do bodies
  // destroyed since the last step, whose stale id finds nothing.
  Vec3 PointVelocity(BodyId id, Vec3 point, bool before) {
    Body* b = Find(id);
    if (!b || !b->rigid) return {};
    const btVector3 arm = ToBt(point) - b->rigid->getCenterOfMassPosition();
    if (before && id.index < velocitiesBefore.size()) {
      const auto& [linear, angular] = velocitiesBefore[id.index];
      return FromBt(linear + angular.cross(arm));
    }
    return FromBt(b->rigid->getVelocityInLocalPoint(arm));
  }

  void CollectMoved() {
    moved.clear();
    auto& slots = bodies.Slots();
    for (std::uint32_t i = 0; i < slots.size(); ++i) {
      const auto& slot = slots[i];
      // Only awake dynamic bodies are listed. Kinematic ones get their poses from the caller, and
      // sleeping ones stay where they are.
      if (!slot.alive || !slot.value.rigid || slot.value.kinematic || !slot.value.rigid->isActive()) continue;
      const btTransform& t = slot.value.rigid->getWorldTransform();
      moved.push_back(
          {BodyId{i, slot.generation}, slot.value.userData, FromBt(t.getOrigin()), FromBt(t.getRotation())});
    }
  }

  void MakeKinematic(Body& b) {
    btRigidBody* rb = b.rigid;
    WakeQueuedTouching();  // removing the body drops its manifolds
    bt->world.removeRigidBody(rb);
    rb->setMassProps(0, btVector3(0, 0, 0));  // also flags it static, which we undo: a static one would sleep
    rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->updateInertiaTensor();
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.kinematic = true;
    AddToWorld(b);
    // A sleeping kinematic body ignores the poses it is given, so it never sleeps.
    rb->forceActivationState(DISABLE_DEACTIVATION);
  }

  void MakeDynamic(Body& b) {
    btRigidBody* rb = b.rigid;
    WakeQueuedTouching();  // removing the body drops its manifolds
    bt->world.removeRigidBody(rb);
    rb->setCollisionFlags(rb->getCollisionFlags() &
                          ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    rb->setMassProps(b.mass, b.localInertia);
    rb->updateInertiaTensor();
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    b.kinematic = false;
    AddToWorld(b);  // also gives it the world's gravity
    // A plain activate() cannot leave DISABLE_DEACTIVATION.
    rb->forceActivationState(ACTIVE_TAG);
    rb->setDeactivationTime(0);
  }

  void ComputeInertia(Body& b, const ShapeDesc& s) {
    // The inertia comes from the real shape, because a Bullet compound only estimates its own from
    // its bounding box. The body's origin remains its centre of mass even when the shape is
    // offset.
    btCollisionShape* real = b.child ? b.child.get() : b.shape.get();
    real->calculateLocalInertia(b.mass, b.localInertia);
    if (b.child) {
      // Parallel-axis shift of the offset shape (the principal axes stay the body's).
      const btVector3 c = ToBt(s.center);
      // Each axis gains mass times the squared distance of the shape's centre from that axis. Mass
      // 2 with centre (0, 3, 0) adds (18, 0, 18): nothing about y, since the centre lies on it.
      b.localInertia += b.mass * btVector3(c.y() * c.y() + c.z() * c.z(), c.x() * c.x() + c.z() * c.z(),
                                           c.x() * c.x() + c.y() * c.y());
    }
  }
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::Settings() const { return impl_->settings; }

void PhysicsWorld::Step(float dt) {
  impl_->Settle();
  if (!(dt > 0) || !std::isfinite(dt)) throw PhysicsError("PhysicsWorld::Step: dt must be a positive number");
  // No sub-stepping and no interpolation: one call is one solver step of exactly dt.
  impl_->WakeQueuedTouching();
  impl_->SaveVelocities();
  impl_->bt->world.stepSimulation(dt, 0, dt);
  impl_->CollectContacts();
  impl_->CollectMoved();
}

void PhysicsWorld::Step() { Step(impl_->settings.fixedStep); }

// Contacts and MovedBodies return references to lists that the next Step overwrites, so copy what
// must outlive it.
const std::vector<ContactEvent>& PhysicsWorld::Contacts() const { return impl_->events; }
const std::vector<MovedBody>& PhysicsWorld::MovedBodies() const { return impl_->moved; }

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  impl_->Settle();
  Validate(desc);
  Impl::Body b;
  b.layer = desc.layer;
  b.enabled = desc.isEnabled;
  b.userData = desc.userData;
  b.mass = desc.isStatic ? 0 : desc.mass;
  b.kinematic = desc.isKinematic;
  if (desc.shape.center == Vec3{}) {
    b.shape = impl_->MakeShape(desc.shape);
  } else {
    b.child = impl_->MakeShape(desc.shape);
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(desc.shape.center)), b.child.get());
    b.shape = std::move(compound);
  }
  const btTransform start = ToBt(desc.pose);
  if (desc.isStatic) {
    b.object = std::make_unique<btCollisionObject>();
    b.object->setCollisionShape(b.shape.get());
    b.object->setWorldTransform(start);
    b.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  } else {
    impl_->ComputeInertia(b, desc.shape);
    const float mass = desc.isKinematic ? 0.0f : b.mass;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(),
                                                  desc.isKinematic ? btVector3(0, 0, 0) : b.localInertia);
    info.m_startWorldTransform = start;
    info.m_linearDamping = std::min(desc.linearDamping, 1.0f);
    info.m_angularDamping = std::min(desc.angularDamping, 1.0f);
    info.m_linearSleepingThreshold = impl_->settings.sleepLinearThreshold;
    info.m_angularSleepingThreshold = impl_->settings.sleepAngularThreshold;
    auto rigid = std::make_unique<btRigidBody>(info);
    b.rigid = rigid.get();
    b.object = std::move(rigid);
    if (desc.isKinematic) {
      b.object->setCollisionFlags((b.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
    }
  }
  if (desc.isTrigger) {
    b.object->setCollisionFlags(b.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  b.object->setFriction(desc.friction);
  b.object->setRestitution(desc.restitution);

  if (impl_->bodies.Count() == 0 && impl_->used) impl_->FreshStart();
  impl_->used = true;
  btCollisionObject* object = b.object.get();
  auto [index, generation] = impl_->bodies.Add(std::move(b));
  object->setUserIndex(static_cast<int>(index));
  object->setUserIndex2(static_cast<int>(generation));
  Impl::Body& stored = impl_->bodies.Slots()[index].value;
  impl_->AddToWorld(stored);
  if (stored.kinematic) stored.rigid->forceActivationState(DISABLE_DEACTIVATION);
  // A plain collision object starts out active, and two active statics (a trigger zone in the ground) would
  // be tested against each other every step for nothing; asleep, they are only met by bodies that move.
  if (!stored.rigid) stored.object->forceActivationState(ISLAND_SLEEPING);
  return {index, generation};
}

bool PhysicsWorld::DestroyBody(BodyId id) {
  Impl::Body* b = impl_->Find(id);
  if (!b) return false;
  if (!impl_->wakeQueue.empty()) {
    // The queued wake-ups read the manifolds this removal drops.
    impl_->Settle();
    impl_->WakeQueuedTouching();
  }
  while (!b->joints.empty()) impl_->DestroyJointRecord(b->joints.back().index, false);
  impl_->gone.push_back({std::move(*b), Impl::Joint{}, false});
  impl_->bodies.Remove(id.index);
  return true;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }
std::size_t PhysicsWorld::BodyCount() const { return impl_->bodies.Count(); }

bool PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  impl_->Settle();
  Impl::Body* b = impl_->Find(id);
  if (!b || !b->rigid) return false;
  if (b->kinematic == kinematic) return true;
  if (kinematic) {
    impl_->MakeKinematic(*b);
  } else {
    impl_->MakeDynamic(*b);
  }
  return true;
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b && b->kinematic;
}

bool PhysicsWorld::IsStatic(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b && !b->rigid;
}

bool PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
  impl_->Settle();
  Impl::Body* b = impl_->Find(id);
  if (!b) return false;
  int flags = b->object->getCollisionFlags();
  flags = trigger ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                  : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (flags == b->object->getCollisionFlags()) return true;
  // Takes effect on the next step without re-adding; only sleepers touching it would miss the change.
  b->object->setCollisionFlags(flags);
  impl_->QueueWake(id.index);
  if (b->rigid && !b->kinematic) b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b && (b->object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

bool PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  impl_->Settle();
  Impl::Body* b = impl_->Find(id);
  if (!b) return false;
  if (b->enabled == enabled) return true;
  impl_->WakeTouching(b->object.get());
  b->enabled = enabled;
  impl_->Refilter(*b);
  if (b->rigid && !b->kinematic) b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b && b->enabled;
}

bool PhysicsWorld::SetLayer(BodyId id, int layer) {
  impl_->Settle();
  CheckBodyLayer(layer, "PhysicsWorld::SetLayer layer");
  Impl::Body* b = impl_->Find(id);
  if (!b) return false;
  if (b->layer == layer) return true;
  impl_->WakeTouching(b->object.get());
  b->layer = layer;
  impl_->Refilter(*b);
  if (b->rigid && !b->kinematic) b->rigid->activate(true);
  return true;
}

int PhysicsWorld::GetLayer(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  // A stale id gives 0, which is also a real layer; IsValid tells the two apart.
  return b ? b->layer : 0;
}

bool PhysicsWorld::SetUserData(BodyId id, std::uint64_t userData) {
  Impl::Body* b = impl_->Find(id);
  if (!b) return false;
  // Pairs copy the value at each step. A begin in the next step carries the new value, while an
  // end carries the one from the last step in which the pair touched.
  b->userData = userData;
  return true;
}

std::uint64_t PhysicsWorld::GetUserData(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b ? b->userData : 0;
}

bool PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
  impl_->Settle();
  Impl::Body* b = impl_->Find(id);
  if (!b) return false;
  if (!Finite(pose.position) || !Finite(pose.rotation) || Dot(pose.rotation, pose.rotation) < 1e-12f) {
    throw PhysicsError("PhysicsWorld::SetPose pose: must be finite with a non-zero rotation");
  }
  const btTransform t = ToBt(pose);
  impl_->QueueWake(id.index);
  if (b->rigid) {
    b->rigid->setCenterOfMassTransform(t);  // also resets the interpolation pose: no velocity from the jump
    if (b->kinematic) {
      b->rigid->setLinearVelocity(btVector3(0, 0, 0));
      b->rigid->setAngularVelocity(btVector3(0, 0, 0));
      b->rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
      b->rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    } else {
      b->rigid->activate(true);
    }
  } else {
    b->object->setWorldTransform(t);
  }
  // Until its box is refreshed a moved body is missed by raycasts.
  impl_->bt->world.updateSingleAabb(b->object.get());
  return true;
}

Pose PhysicsWorld::GetPose(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b ? FromBt(b->object->getWorldTransform()) : Pose{};
}

bool PhysicsWorld::MoveKinematic(BodyId id, const Pose& target) {
  impl_->Settle();
  Impl::Body* b = impl_->Find(id);
  if (!b || !b->kinematic) return false;
  if (!Finite(target.position) || !Finite(target.rotation) ||
      Dot(target.rotation, target.rotation) < 1e-12f) {
    throw PhysicsError("PhysicsWorld::MoveKinematic target: must be finite with a non-zero rotation");
  }
  // The step derives the body's velocity from its interpolation pose (kept) to this one.
  b->rigid->setWorldTransform(ToBt(target));
  impl_->bt->world.updateSingleAabb(b->object.get());
  return true;
}

bool PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
  impl_->Settle();
  Impl::Body* b = impl_->Find(id);
  if (!b || !b->rigid || b->kinematic || !Finite(velocity)) return false;
  b->rigid->setLinearVelocity(ToBt(velocity));
  if (velocity.SqrLength() > 0) b->rigid->activate(true);
  return true;
}

Vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b && b->rigid ? FromBt(b->rigid->getLinearVelocity()) : Vec3{};
}

bool PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 radiansPerSecond) {
  impl_->Settle();
  Impl::Body* b = impl_->Find(id);
  if (!b || !b->rigid || b->kinematic || !Finite(radiansPerSecond)) return false;
  b->rigid->setAngularVelocity(ToBt(radiansPerSecond));
  if (radiansPerSecond.SqrLength() > 0) b->rigid->activate(true);
  return true;
}

Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b && b->rigid ? FromBt(b->rigid->getAngularVelocity()) : Vec3{};
}

bool PhysicsWorld::WakeUp(BodyId id) {
  impl_->Settle();
  Impl::Body* b = impl_->Find(id);
  if (!b || !b->rigid) return false;
  b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::IsAwake(BodyId id) const {
  impl_->Settle();
  impl_->WakeQueuedTouching();
  const Impl::Body* b = impl_->Find(id);
  return b && b->rigid && b->rigid->isActive();
}

bool PhysicsWorld::SetMass(BodyId id, float mass) {
  impl_->Settle();
  CheckPositive(mass, "PhysicsWorld::SetMass mass");
  Impl::Body* b = impl_->Find(id);
  if (!b || !b->rigid) return false;
  const btScalar old = b->mass;
  b->mass = mass;
  b->localInertia *= mass / old;  // inertia scales with mass for a fixed shape
  if (!b->kinematic) {
    b->rigid->setMassProps(mass, b->localInertia);
    b->rigid->updateInertiaTensor();
    b->rigid->activate(true);
  }
  return true;
}

float PhysicsWorld::GetMass(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  // Edits a copy: SetLayerMatrix compares the new matrix with the current one, and a change made
  // in place would look like no change and never reach the bodies. It also leaves the world alone
  // if a layer is bad.
  LayerMatrix m = impl_->layers;
  m.SetCollision(a, b, collide);
  SetLayerMatrix(m);
}

void PhysicsWorld::LoadLayerMatrix(const nlohmann::json& data, std::string_view source) {
  // The data is parsed in full before anything is replaced, so a broken file leaves the current
  // matrix in force.
  SetLayerMatrix(LayerMatrix::FromJson(data, source));
}

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
  impl_->Settle();
  if (matrix == impl_->layers) return;
  impl_->layers = matrix;
  for (auto& slot : impl_->bodies.Slots()) {
    if (!slot.alive) continue;
    Impl::Body& b = slot.value;
    impl_->WakeTouching(b.object.get());
    impl_->Refilter(b);
    if (b.rigid && !b.kinematic) b.rigid->activate(true);
  }
}

const LayerMatrix& PhysicsWorld::GetLayerMatrix() const { return impl_->layers; }

JointId PhysicsWorld::CreateHinge(const HingeDesc& desc) {
  impl_->Settle();
  Validate(desc);
  Impl::Body* a = impl_->Find(desc.body);
  if (!a || !a->rigid) return {};
  btRigidBody* rbB = &btTypedConstraint::getFixedBody();
  if (!desc.connectedBody.IsNull()) {
    Impl::Body* b = impl_->Find(desc.connectedBody);
    if (!b || !b->rigid) return {};
    rbB = b->rigid;
  }
  // Joint frame: x along the hinge axis, at the anchor. The connected side is where the anchor stands now, so
  // the joint starts at angle 0 with no error to correct.
  const btVector3 axis = ToBt(desc.axis).normalized();
  btVector3 y;
  btVector3 z;
  btPlaneSpace1(axis, y, z);
  btTransform frameA;
  frameA.setBasis(btMatrix3x3(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z()));
  frameA.setOrigin(ToBt(desc.anchor));
  const btTransform frameB =
      rbB->getCenterOfMassTransform().inverse() * a->rigid->getCenterOfMassTransform() * frameA;

  Impl::Joint joint;
  joint.constraint =
      std::make_unique<bullet::HingeConstraint>(*a->rigid, *rbB, frameA, frameB, desc, impl_->settings);
  joint.a = desc.body;
  joint.b = desc.connectedBody;
  joint.desc = desc;
  bullet::HingeConstraint* constraint = joint.constraint.get();
  auto [index, generation] = impl_->joints.Add(std::move(joint));
  impl_->bt->world.addConstraint(constraint, !desc.enableCollision);
  const JointId id{index, generation};
  a->joints.push_back(id);
  if (Impl::Body* b = impl_->Find(desc.connectedBody)) b->joints.push_back(id);
  a->rigid->activate(true);
  if (rbB != &btTypedConstraint::getFixedBody()) rbB->activate(true);
  return id;
}

bool PhysicsWorld::DestroyJoint(JointId id) {
  if (!impl_->Find(id)) return false;
  // Bodies held by the joint may be asleep; let them react to losing it.
  impl_->DestroyJointRecord(id.index, true);
  return true;
}

bool PhysicsWorld::IsValid(JointId id) const { return impl_->Find(id) != nullptr; }
std::size_t PhysicsWorld::JointCount() const { return impl_->joints.Count(); }

const HingeDesc* PhysicsWorld::GetHingeDesc(JointId id) const {
  const Impl::Joint* j = impl_->Find(id);
  // Points into the joint slots: valid until this joint is destroyed or another one is created,
  // which may move the slots.
  return j ? &j->desc : nullptr;
}

float PhysicsWorld::GetHingeAngle(JointId id) const {
  const Impl::Joint* j = impl_->Find(id);
  return j ? j->constraint->AngleDegrees() : 0.0f;
}

std::vector<JointId> PhysicsWorld::JointsOf(BodyId id) const {
  const Impl::Body* b = impl_->Find(id);
  // Returns a copy, so the caller can destroy joints while going through it.
  return b ? b->joints : std::vector<JointId>{};
}

namespace {

// The ray as Bullet casts it: from the origin to maxDistance along the normalised direction.
struct RaySegment {
  btVector3 from;
  btVector3 to;
  float length = 0;
};

std::optional<RaySegment> SegmentOf(const Ray& ray, float maxDistance) {
  const Vec3 dir = ray.direction.Normalized();
  if (!(maxDistance > 0) || dir.SqrLength() == 0 || !Finite(ray.origin)) return std::nullopt;
  if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
  return RaySegment{ToBt(ray.origin), ToBt(ray.origin + dir * maxDistance), maxDistance};
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Impl::HitOf(
    const btCollisionWorld::ClosestRayResultCallback& callback, float length) const {
  if (!callback.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.normal = FromBt(callback.m_hitNormalWorld).Normalized();
  hit.distance = callback.m_closestHitFraction * length;
  hit.body = IdOf(callback.m_collisionObject);
  hit.userData = bodies.Slots()[hit.body.index].value.userData;
  return hit;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                bool includeTriggers) const {
  impl_->Settle();
  const std::optional<RaySegment> segment = SegmentOf(ray, maxDistance);
  if (!segment) return std::nullopt;

  struct Filter : btCollisionWorld::ClosestRayResultCallback {
    Filter(const btVector3& f, const btVector3& t, std::uint32_t m, bool trig)
        : ClosestRayResultCallback(f, t), mask(m), triggers(trig) {}
    // The layer mask replaces Bullet's group test: a disabled body has group 0 and so is never hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return triggers || !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    std::uint32_t mask;
    bool triggers;
  } callback(segment->from, segment->to, layerMask, includeTriggers);

  impl_->bt->world.rayTest(segment->from, segment->to, callback);
  return impl_->HitOf(callback, segment->length);
}

std::optional<RaycastHit> PhysicsWorld::RaycastBodies(const Ray& ray, float maxDistance,
                                                      const std::vector<BodyId>& bodies) const {
  impl_->Settle();
  const std::optional<RaySegment> segment = SegmentOf(ray, maxDistance);
  if (!segment) return std::nullopt;
  btCollisionWorld::ClosestRayResultCallback callback(segment->from, segment->to);
  // The same test the world's ray makes of each body its search finds; the callback keeps the nearest hit.
  const btTransform from(btQuaternion::getIdentity(), segment->from);
  const btTransform to(btQuaternion::getIdentity(), segment->to);
  for (BodyId id : bodies) {
    const Impl::Body* b = impl_->Find(id);
    if (!b || !b->enabled || (b->object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
      continue;
    btCollisionWorld::rayTestSingle(from, to, b->object.get(), b->object->getCollisionShape(),
                                    b->object->getWorldTransform(), callback);
  }
  return impl_->HitOf(callback, segment->length);
}

namespace bullet {

btDiscreteDynamicsWorld& WorldAccess::World(PhysicsWorld& world) {
  world.impl_->Settle();
  return world.impl_->bt->world;
}

// The views point at constraints and descriptions still owned by the world. Treat them as
// short-lived: destroying a joint frees its constraint, and creating one may move the
// descriptions.
std::vector<JointView> WorldAccess::Joints(const PhysicsWorld& world) {
  std::vector<JointView> out;
  const auto& slots = world.impl_->joints.Slots();
  for (std::uint32_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].alive) continue;
    out.push_back({JointId{i, slots[i].generation}, slots[i].value.constraint.get(), &slots[i].value.desc});
  }
  return out;
}

}  // namespace bullet

}  // namespace engine
