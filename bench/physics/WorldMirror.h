// Mirrors the Bullet world behind a PhysicsWorld into a plain Bullet loop: a recorder notes, just before each
// of the engine's solver steps, every body and joint that came or went and every value the engine or the game
// wrote since the previous step (poses, velocities, flags, layers, activation); a replay plays those notes
// into a fresh world step by step. The plain loop so carries the same scene through the same events without
// any of the engine around it, and the two step times compare the engine's overhead.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "bench/physics/PlainBullet.h"
#include "engine/physics/HingeConstraint.h"
#include "engine/physics/HingeDesc.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {
class PhysicsWorld;
}

namespace bench {

/// A copy of a collision shape (a compound keeps copies of its children).
struct ShapeCopy {
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
};

/// What the engine may change on a body between two steps.
struct BodyState {
  int collisionFlags = 0;
  int group = 0;
  int mask = 0;
  int activation = 0;
  float deactivationTime = 0;
  float inverseMass = 0;
  btVector3 inertia{0, 0, 0};
  btTransform transform = btTransform::getIdentity();
  btVector3 linear{0, 0, 0};
  btVector3 angular{0, 0, 0};
};

/// A body as it stood when it first took part in a step.
struct NewBody {
  std::uint64_t key = 0;  // the engine's BodyId, packed
  std::shared_ptr<const ShapeCopy> shape;
  bool rigid = false;
  BodyState state;
  btVector3 gravity{0, 0, 0};
  float linearDamping = 0;
  float angularDamping = 0;
  float linearSleep = 0;
  float angularSleep = 0;
  btVector3 linearFactor{1, 1, 1};
  btVector3 angularFactor{1, 1, 1};
  int rigidFlags = 0;
  float friction = 0;
  float restitution = 0;
  float rollingFriction = 0;
  float spinningFriction = 0;
  float contactProcessingThreshold = 0;
};

struct NewJoint {
  std::uint64_t key = 0;    // the engine's JointId, packed
  std::uint64_t bodyA = 0;  // keys of the joined bodies; 0 for the world
  std::uint64_t bodyB = 0;
  btTransform frameA;
  btTransform frameB;
  engine::HingeDesc desc;
};

/// A body whose state the engine changed since the last step: which parts, and the whole state after.
struct BodyChange {
  enum : unsigned { Flags = 1, Mass = 2, Filter = 4, Pose = 8, Velocity = 16, Activation = 32 };
  std::uint64_t key = 0;
  unsigned what = 0;
  BodyState state;
};

/// Everything that happened to the world between the end of one step and the start of the next.
struct StepNotes {
  std::vector<std::uint64_t> goneJoints;
  std::vector<std::uint64_t> goneBodies;
  std::vector<NewBody> newBodies;  // in the world's order
  std::vector<BodyChange> changes;
  std::vector<NewJoint> newJoints;
  // How the engine's step went, to check that the replay stays a like scene: touching pairs and awake
  // dynamic bodies after it.
  int touching = 0;
  int awake = 0;
};

/// Touching pairs (manifolds with points) and awake dynamic bodies of a world.
int Touching(btDiscreteDynamicsWorld& world);
int Awake(const btDiscreteDynamicsWorld& world);

/// What a replay needs: the world's settings and the notes of each step, first to last.
struct Recording {
  WorldSetup setup;
  engine::PhysicsSettings settings;
  std::vector<StepNotes> steps;
};

/// Records the steps of a PhysicsWorld through Bullet's tick callbacks, from Start() on; the first step's
/// notes hold the whole world as new. Only one recorder per world at a time.
class WorldRecorder {
 public:
  explicit WorldRecorder(engine::PhysicsWorld& world);
  ~WorldRecorder();
  WorldRecorder(const WorldRecorder&) = delete;
  WorldRecorder& operator=(const WorldRecorder&) = delete;

  void Start() { recording_ = true; }
  void Stop() { recording_ = false; }
  /// The notes so far (the recorder starts over empty).
  Recording Take();

 private:
  static void BeforeStep(btDynamicsWorld* world, btScalar dt);
  static void AfterStep(btDynamicsWorld* world, btScalar dt);
  void Note();
  void Remember();

  engine::PhysicsWorld& engineWorld_;
  btDiscreteDynamicsWorld& world_;
  bool recording_ = false;
  Recording notes_;
  std::map<std::uint64_t, BodyState> bodies_;  // as each body stood after the last step
  std::map<std::uint64_t, bool> joints_;       // the live joints, each marked while a step's notes are taken
};

/// A plain Bullet world that plays recorded notes: Apply a step's notes, then Step.
class WorldReplay {
 public:
  /// The recording's world settings; its joints are made with the recording's engine settings.
  explicit WorldReplay(const Recording& recording);
  ~WorldReplay();
  WorldReplay(const WorldReplay&) = delete;
  WorldReplay& operator=(const WorldReplay&) = delete;

  void Apply(const StepNotes& notes);
  /// One solver step, exactly as PhysicsWorld::Step calls it; returns a sum of the dynamic bodies' heights,
  /// the read-back a plain loop does to draw its bodies.
  float Step(float dt);

  btDiscreteDynamicsWorld& world() { return plain_.world; }
  std::size_t BodyCount() const { return bodies_.size(); }
  std::size_t JointCount() const { return joints_.size(); }

 private:
  struct Body {
    std::shared_ptr<const ShapeCopy> shape;
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* rigid = nullptr;
  };
  void Add(const NewBody& b);
  void Change(const BodyChange& c);
  void Remove(std::uint64_t key);

  PlainWorld plain_;
  engine::PhysicsSettings settings_;
  std::map<std::uint64_t, Body> bodies_;
  std::map<std::uint64_t, std::unique_ptr<engine::bullet::HingeConstraint>> joints_;
};

}  // namespace bench
