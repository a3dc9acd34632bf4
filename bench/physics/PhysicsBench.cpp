// Step cost of a drawn frame resting on the ground: PhysicsWorld (with contact diffing and pose read-back)
// side by side with a plain Bullet loop over the same bodies and joints, so the wrapper's
// overhead shows as a ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/physics/DrawnFrame.h"
#include "bench/physics/PlainBullet.h"
#include "engine/physics/HingeConstraint.h"  // the wrapper's own joint, so both loops solve the same rows
#include "engine/physics/PhysicsWorld.h"

namespace {

using bench::FrameLinks;
using bench::GameHinge;
using bench::SpherePosition;

// Builds the same scene of spheres jointed above a static ground twice, once through the engine's
// world and once straight in Bullet, and times a single step of each. Both paths take their
// settings, sphere positions and links from the shared helpers, run 50 untimed steps first, and
// then read heights back inside the timed loop. A change to one scene has to be made in the other
// too, or the step times stop being comparable.
engine::PhysicsSettings BenchSettings() { return bench::FrameSettings(); }

void WrapperStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::PhysicsWorld world(BenchSettings());
  engine::BodyDesc ground;
  ground.shape = engine::ShapeDesc::Box({100, 0.5f, 100});
  ground.pose.position = {0, -0.5f, 0};
  ground.isStatic = true;
  ground.layer = 7;
  world.CreateBody(ground);
  std::vector<engine::BodyId> spheres;
  for (int i = 0; i < count; ++i) {
    engine::BodyDesc d;
    d.shape = engine::ShapeDesc::Sphere(0.25f);
    d.pose.position = SpherePosition(i);
    d.layer = 9;
    d.userData = static_cast<std::uint64_t>(i);
    spheres.push_back(world.CreateBody(d));
  }
  // Links are pairs of indices into the spheres, so every sphere has to exist before the first
  // joint.
  for (auto [a, b] : FrameLinks(count)) {
    engine::HingeDesc h = GameHinge();
    h.body = spheres[static_cast<std::size_t>(a)];
    h.connectedBody = spheres[static_cast<std::size_t>(b)];
    world.CreateHinge(h);
  }
  for (int i = 0; i < 50; ++i) world.Step();
  for (auto _ : state) {
    world.Step();
    float sum = 0;
    // The summed heights reach DoNotOptimize, so the compiler cannot drop the pose read-back from
    // the timed work.
    world.ForEachMovedBody([&](const engine::MovedBody& m) { sum += m.position.y; });
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(world.Contacts().size());
  }
  state.counters["joints"] = static_cast<double>(world.JointCount());
}

// stockSpring: Bullet's own spring (which caps the stiffness) instead of the wrapper's hinge, to show what
// the wrapper's spring row costs by itself.
void PlainBullet(benchmark::State& state, bool stockSpring) {
  const int count = static_cast<int>(state.range(0));
  const engine::PhysicsSettings settings = BenchSettings();
  bench::PlainWorld plain(settings);
  btDiscreteDynamicsWorld& world = plain.world;

  btBoxShape groundShape(btVector3(100, 0.5f, 100));
  btCollisionObject groundObject;
  groundObject.setCollisionShape(&groundShape);
  // Bullet boxes take half extents, so a centre at -0.5 with half height 0.5 puts the top face at
  // y = 0.
  groundObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  groundObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  world.addCollisionObject(&groundObject, 1 << 7, -1);
  groundObject.forceActivationState(ISLAND_SLEEPING);

  std::vector<std::unique_ptr<btSphereShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < count; ++i) {
    shapes.push_back(std::make_unique<btSphereShape>(0.25f));
    btVector3 inertia;
    // For mass 1 and radius 0.25 this gives 0.4 * 1 * 0.25² = 0.025 about each axis; left at zero,
    // the sphere could not be turned by contacts or joints.
    shapes.back()->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
    const engine::Vec3 p = SpherePosition(i);
    info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    info.m_angularDamping = 0.05f;
    info.m_friction = 0.6f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    // A body counts as resting only while its speed is below the threshold, which can't happen at
    // zero, so the spheres stay awake and each step carries the full load.
    bodies.back()->setSleepingThresholds(0, 0);
    world.addRigidBody(bodies.back().get(), 1 << 9, -1);
  }
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
  btVector3 axis = btVector3(1, 1, 1).normalized();
  btVector3 y;
  btVector3 z;
  btPlaneSpace1(axis, y, z);
  // The matrix is filled row by row, which makes axis, y and z its columns: the frame's local X is
  // the hinge axis, and so index 3, rotation about X, is the hinge angle below.
  btTransform frameA(btMatrix3x3(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z()));
  for (auto [a, b] : FrameLinks(count)) {
    btRigidBody& ra = *bodies[static_cast<std::size_t>(a)];
    btRigidBody& rb = *bodies[static_cast<std::size_t>(b)];
    // Expresses A's joint frame in B's space so both coincide at the start and the joint begins
    // without error. With unrotated bodies at (0,1,0) and (1,1,0), frameB's origin is (-1,0,0).
    const btTransform frameB =
        rb.getCenterOfMassTransform().inverse() * ra.getCenterOfMassTransform() * frameA;
    std::unique_ptr<btGeneric6DofSpring2Constraint> j;
    if (stockSpring) {
      j = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, frameA, frameB, RO_XYZ);
      for (int i = 0; i < 3; ++i) j->setLimit(i, 0, 0);
      // A lower limit above the upper one frees the axis, while equal limits lock it, so only the
      // hinge angle can move.
      j->setLimit(3, 1, -1);
      j->setLimit(4, 0, 0);
      j->setLimit(5, 0, 0);
      for (int i = 0; i < 6; ++i) j->setParam(BT_CONSTRAINT_STOP_ERP, settings.jointErp, i);
      j->enableSpring(3, true);
      j->setStiffness(3, 200);
      j->setDamping(3, 5000);
    } else {
      j = std::make_unique<engine::bullet::HingeConstraint>(ra, rb, frameA, frameB, GameHinge(), settings);
    }
    // True turns off collision between the two linked bodies.
    world.addConstraint(j.get(), true);
    joints.push_back(std::move(j));
  }
  // With zero substeps Bullet advances once by exactly 0.02 s, without splitting or accumulating
  // time.
  for (int i = 0; i < 50; ++i) world.stepSimulation(0.02f, 0);
  for (auto _ : state) {
    world.stepSimulation(0.02f, 0);
    float sum = 0;
    for (const auto& body : bodies) sum += body->getWorldTransform().getOrigin().y();
    benchmark::DoNotOptimize(sum);
  }
  state.counters["joints"] = static_cast<double>(joints.size());
  // The world holds raw pointers and, declared first, is destroyed last, so everything is taken
  // out before its owners free it; joints go first because they refer to the bodies.
  for (auto& j : joints) world.removeConstraint(j.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeCollisionObject(&groundObject);
}

void PlainBulletStep(benchmark::State& state) { PlainBullet(state, false); }
void PlainBulletStockSpringStep(benchmark::State& state) { PlainBullet(state, true); }

BENCHMARK(WrapperStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBulletStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBulletStockSpringStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
