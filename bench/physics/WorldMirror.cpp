/*
 * Finds what was written to a PhysicsWorld's Bullet world between solver steps and plays it into a
 * separate Bullet world. The recorder compares the live bodies before a step with the states it
 * kept after the previous one, so the solver's own results drop out and outside writes remain as
 * notes. Bodies and joints are matched by packed id on both sides. A replay is built from a
 * recording's settings, then takes each step's notes through Apply followed by Step, in recorded
 * order, because later notes refer to bodies added by earlier ones.
 */
#include "bench/physics/WorldMirror.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/physics/BulletAccess.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

namespace {

using engine::bullet::WorldAccess;

// The second user index fills the high half and the first the low half: 1 and 5 give 0x100000005.
// Casting through 32 bits first keeps a negative index from spreading its sign over the other
// half. The result has to equal the packed BodyId, since joints name their bodies by that id.
std::uint64_t KeyOf(const btCollisionObject& o) {
  return (std::uint64_t(std::uint32_t(o.getUserIndex2())) << 32) | std::uint32_t(o.getUserIndex());
}

// The comparison is exact on purpose: any tolerance would lose small writes, and the replay would
// drift from the recorded scene. The unused fourth component of btVector3 is left out.
bool Same(const btVector3& a, const btVector3& b) {
  return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}
bool Same(const btTransform& a, const btTransform& b) {
  return Same(a.getOrigin(), b.getOrigin()) && Same(a.getBasis()[0], b.getBasis()[0]) &&
         Same(a.getBasis()[1], b.getBasis()[1]) && Same(a.getBasis()[2], b.getBasis()[2]);
}

BodyState StateOf(const btCollisionObject& o) {
  BodyState s;
  s.collisionFlags = o.getCollisionFlags();
  // The filter lives on the broadphase proxy, so an object without one keeps group and mask 0.
  if (const btBroadphaseProxy* p = o.getBroadphaseHandle()) {
    s.group = p->m_collisionFilterGroup;
    s.mask = p->m_collisionFilterMask;
  }
  s.activation = o.getActivationState();
  s.deactivationTime = o.getDeactivationTime();
  s.transform = o.getWorldTransform();
  // The cast yields null for a plain collision object, whose mass and velocities then stay zero
  // and never differ.
  if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
    s.inverseMass = rb->getInvMass();
    s.inertia = rb->getLocalInertia();
    s.linear = rb->getLinearVelocity();
    s.angular = rb->getAngularVelocity();
  }
  return s;
}

// Returns a bit set of the parts that differ, 0 for none. A body that was teleported and woken
// gives Pose 8 | Activation 32 = 40.
unsigned Diff(const BodyState& was, const BodyState& now) {
  unsigned what = 0;
  if (was.collisionFlags != now.collisionFlags) what |= BodyChange::Flags;
  if (was.inverseMass != now.inverseMass || !Same(was.inertia, now.inertia)) what |= BodyChange::Mass;
  if (was.group != now.group || was.mask != now.mask) what |= BodyChange::Filter;
  if (!Same(was.transform, now.transform)) what |= BodyChange::Pose;
  if (!Same(was.linear, now.linear) || !Same(was.angular, now.angular)) what |= BodyChange::Velocity;
  // The sleep timer counts as activation, because a reset timer changes when the body falls asleep
  // even if its state is the same.
  if (was.activation != now.activation || was.deactivationTime != now.deactivationTime)
    what |= BodyChange::Activation;
  return what;
}

// Copies keep every member of the original (margins, scaling); a compound would share its tree, so it is
// rebuilt from copies of its children.
std::unique_ptr<btCollisionShape> CopyConvex(const btCollisionShape& s) {
  // The type tag decides which cast is valid, so a new shape type needs its own case here.
  switch (s.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(s));
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(s);
      // The shape owns its polyhedron through a raw pointer; a member-wise copy would leave two
      // owners freeing the same one.
      if (box.getConvexPolyhedron())
        throw std::runtime_error("a box with polyhedral features cannot be copied");
      return std::make_unique<btBoxShape>(box);
    }
    case CAPSULE_SHAPE_PROXYTYPE:
      return std::make_unique<btCapsuleShape>(static_cast<const btCapsuleShape&>(s));
    case CYLINDER_SHAPE_PROXYTYPE:
      return std::make_unique<btCylinderShape>(static_cast<const btCylinderShape&>(s));
    default:
      break;
  }
  // Throwing ends the recording at once instead of letting a replay run with a different shape. A
  // compound inside a compound ends up here too.
  throw std::runtime_error("no copy for Bullet shape type " + std::to_string(s.getShapeType()));
}

// The result shares nothing with the engine's shape, so a recording stays usable after the engine
// has destroyed its body.
std::shared_ptr<const ShapeCopy> CopyShape(const btCollisionShape& s) {
  auto copy = std::make_shared<ShapeCopy>();
  if (s.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    copy->shape = CopyConvex(s);
    return copy;
  }
  const auto& compound = static_cast<const btCompoundShape&>(s);
  // False builds the compound without a dynamic AABB tree over its children.
  auto out = std::make_unique<btCompoundShape>(false, compound.getNumChildShapes());
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    copy->children.push_back(CopyConvex(*compound.getChildShape(i)));
    // The compound stores only the raw pointer and ShapeCopy owns the child. Growth of the vector
    // moves the owning pointers, not the shapes, so the stored address stays valid.
    out->addChildShape(compound.getChildTransform(i), copy->children.back().get());
  }
  copy->shape = std::move(out);
  return copy;
}

// Takes what StateOf leaves out, such as friction, damping and sleep thresholds. Diff doesn't
// compare these, so they are fixed at the values the body had when it was first noted.
NewBody Capture(const btCollisionObject& o, std::uint64_t key, const BodyState& state) {
  NewBody n;
  n.key = key;
  n.shape = CopyShape(*o.getCollisionShape());
  n.state = state;
  n.friction = o.getFriction();
  n.restitution = o.getRestitution();
  n.rollingFriction = o.getRollingFriction();
  n.spinningFriction = o.getSpinningFriction();
  n.contactProcessingThreshold = o.getContactProcessingThreshold();
  if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
    n.rigid = true;
    n.gravity = rb->getGravity();
    n.linearDamping = rb->getLinearDamping();
    n.angularDamping = rb->getAngularDamping();
    n.linearSleep = rb->getLinearSleepingThreshold();
    n.angularSleep = rb->getAngularSleepingThreshold();
    n.linearFactor = rb->getLinearFactor();
    n.angularFactor = rb->getAngularFactor();
    n.rigidFlags = rb->getFlags();
  }
  return n;
}

// Bullet stores the inverse mass, with 0 for a body that forces can't move, and expects mass 0 for
// it in return. An inverse of 0.25 gives 4.
float MassOf(const BodyState& s) { return s.inverseMass > 0 ? 1.0f / s.inverseMass : 0.0f; }

}  // namespace

int Touching(btDiscreteDynamicsWorld& world) {
  btDispatcher& dispatcher = *world.getDispatcher();
  int n = 0;
  // A manifold can exist for a pair whose bounds overlap but whose shapes don't meet, so only
  // those with contact points count.
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
  return n;
}

int Awake(const btDiscreteDynamicsWorld& world) {
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  int n = 0;
  for (int i = 0; i < objects.size(); ++i) {
    const btRigidBody* rb = btRigidBody::upcast(objects[i]);
    // The null test comes first, as plain collision objects give no rigid body.
    n += rb && !rb->isStaticOrKinematicObject() && rb->isActive();
  }
  return n;
}

WorldRecorder::WorldRecorder(engine::PhysicsWorld& world)
    : engineWorld_(world), world_(WorldAccess::World(world)) {
  notes_.setup = WorldSetup::Of(world_);
  notes_.settings = world.Settings();
  // Bullet keeps one user pointer for both callbacks, and each registration overwrites it, so both
  // must pass the same recorder.
  world_.setInternalTickCallback(&WorldRecorder::BeforeStep, this, true);
  world_.setInternalTickCallback(&WorldRecorder::AfterStep, this, false);
}

// Without this the next step would call into a destroyed recorder. The engine world must therefore
// outlive it.
WorldRecorder::~WorldRecorder() {
  world_.setInternalTickCallback(nullptr, nullptr, true);
  world_.setInternalTickCallback(nullptr, nullptr, false);
}

Recording WorldRecorder::Take() {
  Recording out = std::move(notes_);
  // The settings are copied back from the returned recording because the move emptied the notes.
  // The remembered bodies and joints stay, so notes taken after this are differences that carry on
  // from the same scene.
  notes_ = {out.setup, out.settings, {}};
  return out;
}

void WorldRecorder::BeforeStep(btDynamicsWorld* world, btScalar) {
  auto* self = static_cast<WorldRecorder*>(world->getWorldUserInfo());
  // While recording is off the remembered states aren't refreshed, so the first notes after a
  // restart cover all that changed since the last recorded step, solver motion included.
  if (self->recording_) self->Note();
}

void WorldRecorder::AfterStep(btDynamicsWorld* world, btScalar) {
  auto* self = static_cast<WorldRecorder*>(world->getWorldUserInfo());
  if (self->recording_) self->Remember();
}

void WorldRecorder::Note() {
  StepNotes notes;
  // Joints are marked and swept: all marks are cleared, each joint still live is marked again, and
  // those left unmarked are gone.
  for (auto& entry : joints_) entry.second = false;
  for (const engine::bullet::JointView& j : WorldAccess::Joints(engineWorld_)) {
    // An existing entry is left as it is, and the returned flag tells whether the joint is new. A
    // new joint is noted with its frames and description as they stand now.
    auto [it, added] = joints_.try_emplace(j.id.Packed(), true);
    it->second = true;
    if (added) {
      notes.newJoints.push_back({j.id.Packed(), j.desc->body.Packed(), j.desc->connectedBody.Packed(),
                                 j.constraint->getFrameOffsetA(), j.constraint->getFrameOffsetB(), *j.desc});
    }
  }
  for (auto it = joints_.begin(); it != joints_.end();) {
    if (it->second) {
      ++it;
      continue;
    }
    notes.goneJoints.push_back(it->first);
    it = joints_.erase(it);
  }

  std::vector<std::uint64_t> seen;
  const btCollisionObjectArray& objects = world_.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject& o = *objects[i];
    const std::uint64_t key = KeyOf(o);
    const BodyState state = StateOf(o);
    seen.push_back(key);
    auto it = bodies_.find(key);
    // On the first recorded step the map is empty, so the whole world is captured as new. After
    // that a body is captured once and then only its differences are noted.
    if (it == bodies_.end()) {
      notes.newBodies.push_back(Capture(o, key, state));
    } else if (unsigned what = Diff(it->second, state)) {
      notes.changes.push_back({key, what, state});
    }
  }
  // Sorting allows a binary search for each remembered body; one missing from the live keys has
  // gone. A body both created and removed between two steps leaves no trace.
  std::sort(seen.begin(), seen.end());
  for (const auto& entry : bodies_)
    if (!std::binary_search(seen.begin(), seen.end(), entry.first)) notes.goneBodies.push_back(entry.first);
  notes_.steps.push_back(std::move(notes));
}

void WorldRecorder::Remember() {
  // The notes pushed before this step get its outcome. The list can be empty if recording began,
  // or Take was called, between the two callbacks.
  if (!notes_.steps.empty()) {
    notes_.steps.back().touching = Touching(world_);
    notes_.steps.back().awake = Awake(world_);
  }
  // Rebuilding from scratch drops the bodies that have gone, so each is reported gone only once.
  // These states are the baseline for the next Diff.
  bodies_.clear();
  const btCollisionObjectArray& objects = world_.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) bodies_[KeyOf(*objects[i])] = StateOf(*objects[i]);
}

// Only the settings are copied here; the steps are left for the caller to pass to Apply.
WorldReplay::WorldReplay(const Recording& recording)
    : plain_(recording.setup), settings_(recording.settings) {}

// The members would destroy joints and bodies before the world, which still holds raw pointers to
// them and walks its objects in its own destructor. Joints leave first because they refer to
// bodies.
WorldReplay::~WorldReplay() {
  for (auto& entry : joints_) plain_.world.removeConstraint(entry.second.get());
  for (auto& entry : bodies_) {
    if (entry.second.rigid) {
      plain_.world.removeRigidBody(entry.second.rigid);
    } else {
      plain_.world.removeCollisionObject(entry.second.object.get());
    }
  }
}

void WorldReplay::Apply(const StepNotes& notes) {
  // The order matters: old joints go before the bodies they hold, and new joints come last because
  // both of their bodies must already be in the map.
  for (std::uint64_t key : notes.goneJoints) {
    auto it = joints_.find(key);
    if (it == joints_.end()) continue;
    plain_.world.removeConstraint(it->second.get());
    joints_.erase(it);
  }
  for (std::uint64_t key : notes.goneBodies) Remove(key);
  for (const NewBody& b : notes.newBodies) Add(b);
  for (const BodyChange& c : notes.changes) Change(c);
  for (const NewJoint& j : notes.newJoints) {
    auto a = bodies_.find(j.bodyA);
    auto b = bodies_.find(j.bodyB);
    // A joint whose first body is unknown or not rigid is skipped, so JointCount can show fewer
    // than were recorded.
    if (a == bodies_.end() || !a->second.rigid) continue;
    // Bullet's shared massless body stands in for the world when the second key is 0.
    btRigidBody* other = &btTypedConstraint::getFixedBody();
    if (j.bodyB != 0) {
      if (b == bodies_.end() || !b->second.rigid) continue;
      other = b->second.rigid;
    }
    auto joint = std::make_unique<engine::bullet::HingeConstraint>(*a->second.rigid, *other, j.frameA,
                                                                   j.frameB, j.desc, settings_);
    // Bullet's flag asks whether to disable collision between the linked bodies, hence the
    // negation.
    plain_.world.addConstraint(joint.get(), !j.desc.enableCollision);
    joints_[j.key] = std::move(joint);
  }
}

void WorldReplay::Add(const NewBody& n) {
  Body body;
  body.shape = n.shape;
  btCollisionShape* shape = n.shape->shape.get();
  const BodyState& s = n.state;
  if (n.rigid) {
    // There is no motion state, so poses are read from the body's world transform.
    btRigidBody::btRigidBodyConstructionInfo info(MassOf(s), nullptr, shape, s.inertia);
    info.m_startWorldTransform = s.transform;
    info.m_linearDamping = n.linearDamping;
    info.m_angularDamping = n.angularDamping;
    info.m_linearSleepingThreshold = n.linearSleep;
    info.m_angularSleepingThreshold = n.angularSleep;
    info.m_friction = n.friction;
    info.m_restitution = n.restitution;
    info.m_rollingFriction = n.rollingFriction;
    info.m_spinningFriction = n.spinningFriction;
    auto rigid = std::make_unique<btRigidBody>(info);
    body.rigid = rigid.get();
    body.object = std::move(rigid);
    // The constructor derives the static flag from the mass, so the recorded flags go over it.
    // They must be set before the body is added, because the world sorts static bodies from moving
    // ones at that moment.
    body.rigid->setCollisionFlags(s.collisionFlags);
    body.rigid->setFlags(n.rigidFlags);
    body.rigid->setLinearFactor(n.linearFactor);
    body.rigid->setAngularFactor(n.angularFactor);
    body.rigid->setContactProcessingThreshold(n.contactProcessingThreshold);
    body.rigid->setLinearVelocity(s.linear);
    body.rigid->setAngularVelocity(s.angular);
    plain_.world.addRigidBody(body.rigid, s.group, s.mask);
    // Adding a dynamic body can overwrite its gravity with the world's, so its own value is set
    // afterwards.
    body.rigid->setGravity(n.gravity);
  } else {
    body.object = std::make_unique<btCollisionObject>();
    body.object->setCollisionShape(shape);
    body.object->setWorldTransform(s.transform);
    body.object->setCollisionFlags(s.collisionFlags);
    body.object->setFriction(n.friction);
    body.object->setRestitution(n.restitution);
    body.object->setRollingFriction(n.rollingFriction);
    body.object->setSpinningFriction(n.spinningFriction);
    body.object->setContactProcessingThreshold(n.contactProcessingThreshold);
    plain_.world.addCollisionObject(body.object.get(), s.group, s.mask);
  }
  // Adding a static body puts it to sleep, so the recorded state is set last. The forced setter
  // also gets past states that the normal one refuses to leave.
  body.object->forceActivationState(s.activation);
  body.object->setDeactivationTime(s.deactivationTime);
  bodies_[n.key] = std::move(body);
}

void WorldReplay::Change(const BodyChange& c) {
  auto it = bodies_.find(c.key);
  if (it == bodies_.end()) return;
  btCollisionObject& o = *it->second.object;
  btRigidBody* rb = it->second.rigid;
  const BodyState& s = c.state;
  unsigned what = c.what;
  // Bullet lists non-static bodies separately and decides on entry, so a change of mass needs a
  // fresh entry.
  if ((what & BodyChange::Mass) && rb) {
    // A body turning kinematic or dynamic is taken out and put back, as the engine does.
    plain_.world.removeRigidBody(rb);
    rb->setMassProps(MassOf(s), s.inertia);  // flags a massless body static: the recorded flags follow
    rb->setCollisionFlags(s.collisionFlags);
    rb->updateInertiaTensor();
    plain_.world.addRigidBody(rb, s.group, s.mask);
    // Pose, velocity and activation are written again after the re-entry, while flags and filter
    // have just been applied. A mask of Mass | Flags = 3 becomes 59 and then 58.
    what |= BodyChange::Pose | BodyChange::Velocity | BodyChange::Activation;
    what &= ~unsigned(BodyChange::Flags | BodyChange::Filter);
  }
  if (what & BodyChange::Flags) o.setCollisionFlags(s.collisionFlags);
  if ((what & BodyChange::Filter) && o.getBroadphaseHandle()) {
    o.getBroadphaseHandle()->m_collisionFilterGroup = s.group;
    o.getBroadphaseHandle()->m_collisionFilterMask = s.mask;
    // Pairs found under the old filter would linger; the refresh recreates the proxy with the new
    // group and mask.
    plain_.world.refreshBroadphaseProxy(&o);
  }
  if (what & BodyChange::Pose) {
    if (!rb) {
      o.setWorldTransform(s.transform);
    } else if (rb->isKinematicObject() && (s.linear.length2() > 0 || s.angular.length2() > 0)) {
      // Moved over the step: the step derives the same velocity from the last pose to this one.
      rb->setWorldTransform(s.transform);
    } else {
      // Unlike setWorldTransform, this also updates the inertia tensor for the new orientation,
      // and for a dynamic body it moves the interpolation pose along.
      rb->setCenterOfMassTransform(s.transform);  // a teleport
    }
  }
  // A kinematic body is left out because Bullet works out its velocity from its poses.
  if ((what & BodyChange::Velocity) && rb && !rb->isKinematicObject()) {
    rb->setLinearVelocity(s.linear);
    rb->setAngularVelocity(s.angular);
  }
  // Comes last so that it overrides the sleep state a static body gets when it is added again
  // above.
  if (what & BodyChange::Activation) {
    o.forceActivationState(s.activation);
    o.setDeactivationTime(s.deactivationTime);
  }
}

void WorldReplay::Remove(std::uint64_t key) {
  auto it = bodies_.find(key);
  if (it == bodies_.end()) return;
  // The world must let go of the object before the erase frees it. Apply has already removed the
  // joints noted as gone.
  if (it->second.rigid) {
    plain_.world.removeRigidBody(it->second.rigid);
  } else {
    plain_.world.removeCollisionObject(it->second.object.get());
  }
  bodies_.erase(it);
}

float WorldReplay::Step(float dt) {
  // Zero substeps make Bullet advance once by exactly dt, so one call matches one recorded step.
  plain_.world.stepSimulation(dt, 0, dt);
  float sum = 0;
  const btCollisionObjectArray& objects = plain_.world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btRigidBody* rb = btRigidBody::upcast(objects[i]);
    if (!rb || rb->isStaticOrKinematicObject() || !rb->isActive()) continue;
    const btTransform& t = rb->getWorldTransform();
    // The rotation is read as well, so the loop also pays for turning the matrix into a
    // quaternion. An unrotated body at height 0.25 adds 1.25.
    sum += t.getOrigin().y() + t.getRotation().w();
  }
  return sum;
}

}  // namespace bench
