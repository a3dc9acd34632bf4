// One physics step of a drawn frame through the whole game engine: scene objects, components with step and
// contact callbacks, transform sync and contact dispatch. Compare with PlainBulletStep (same bodies, joints
// and joint rows) in the same run: the ratio is the engine's overhead. GameStep's contacts all begin during
// the warm-up; GameStepContactChurn adds small kinematic triggers that hop in and out of spheres, so that in
// every timed step a quarter of the spheres begin touching one and another quarter stop.
// PlainBulletStepContactChurn is the same churn in a plain Bullet loop (the triggers teleported as the engine
// teleports them); each game case first plays its warm-up beside the plain loop and stops with an error
// unless every pose comes out bit for bit the same, so the two sides of a ratio do the same work.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/physics/DrawnFrame.h"
#include "bench/physics/PlainBullet.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/HingeConstraint.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Collision.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/physics/components/SphereCollider.h"

namespace {

using bench::FrameLinks;
using bench::SpherePosition;
using bench::SphereRadius;

constexpr int WarmUpSteps = 50;
constexpr float HopperRadius = 0.1f, HopHeight = 3;

engine::PhysicsSettings Settings() { return bench::FrameSettings(); }
engine::HingeDesc Hinge() { return bench::GameHinge(); }

// One hopper for every other sphere, half of them in step with each other and half out of step.
bool HopperStartsIn(int k) { return k % 2 == 0; }

// Folds the bits of a pose into a running hash.
void Mix(std::uint64_t& h, const float* v, int n) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &v[i], sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
}

// What a sphere of the game carries besides its body: a component that takes part in steps and contacts.
class SpherePart : public engine::Component {
 public:
  int contacts = 0;
  void OnStep() override { benchmark::DoNotOptimize(contacts); }
  void OnCollisionBegin(const engine::Collision&) override { ++contacts; }
  void OnCollisionEnd(const engine::Collision&) override { --contacts; }
  void OnTriggerBegin(engine::Collider&) override { ++contacts; }
  void OnTriggerEnd(engine::Collider&) override { --contacts; }
};

// A kinematic trigger that sits inside its sphere on every other step and high above it on the others.
class Hopper : public engine::Component {
 public:
  engine::Vec3 inside;
  bool in = false;
  long begins = 0, ends = 0;
  void OnStep() override {
    in = !in;
    transform().SetPosition(in ? inside : inside + engine::Vec3{0, HopHeight, 0});
  }
  void OnTriggerBegin(engine::Collider&) override { ++begins; }
  void OnTriggerEnd(engine::Collider&) override { ++ends; }
};

// The frame in the game's scene, settled by the warm-up.
struct GameFrame {
  engine::Scene scene;
  std::vector<engine::GameObject*> spheres;
  std::vector<Hopper*> hoppers;
  int joints = 0;

  GameFrame(int count, bool churn) {
    scene.AddSystem<engine::PhysicsSystem>(Settings());
    engine::GameObject& level = scene.CreateObject("Level");
    engine::GameObject& ground = scene.CreateObject("Ground", &level);
    ground.SetLayer(7);
    ground.transform().SetLocalPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
    for (int i = 0; i < count; ++i) {
      engine::GameObject& s = scene.CreateObject("Sphere", &level);
      s.SetLayer(9);
      s.transform().SetLocalPosition(SpherePosition(i));
      auto& rb = s.AddComponent<engine::RigidBody>();
      rb.mass = 1;
      rb.angularDrag = 0.05f;
      s.AddComponent<engine::SphereCollider>().radius = SphereRadius;
      s.AddComponent<SpherePart>();
      spheres.push_back(&s);
    }
    const engine::HingeDesc h = Hinge();
    for (auto [a, b] : FrameLinks(count)) {
      auto& j = spheres[size_t(a)]->AddComponent<engine::HingeJoint>();
      j.connectedBody = spheres[size_t(b)]->GetComponent<engine::RigidBody>();
      j.axis = h.axis;
      j.useSpring = h.useSpring;
      j.spring = h.spring;
      j.useLimits = h.useLimits;
      j.limits = h.limits;
      ++joints;
    }
    if (churn)
      for (int i = 0; i < count; i += 2) {
        engine::GameObject& o = scene.CreateObject("Hopper", &level);
        o.SetLayer(9);
        o.AddComponent<engine::RigidBody>().isKinematic = true;
        auto& c = o.AddComponent<engine::SphereCollider>();
        c.radius = HopperRadius;
        c.isTrigger = true;
        auto& hop = o.AddComponent<Hopper>();
        hop.in = HopperStartsIn(i / 2);
        hoppers.push_back(&hop);
      }
    for (int i = 0; i < WarmUpSteps; ++i) {
      // The frame settles first; the hoppers follow their spheres' resting places.
      for (size_t k = 0; k < hoppers.size(); ++k) hoppers[k]->inside = spheres[2 * k]->transform().position();
      Step();
    }
  }
  void Step() { scene.RunFrame(0.02f); }  // exactly one fixed step per frame
  std::uint64_t Hash() {
    engine::PhysicsWorld& world = scene.GetService<engine::PhysicsSystem>()->world();
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&](const engine::GameObject& o) {
      const engine::Pose p = world.GetPose(o.GetComponent<engine::Collider>()->bodyId());
      const float v[7] = {p.position.x, p.position.y, p.position.z, p.rotation.x,
                          p.rotation.y, p.rotation.z, p.rotation.w};
      Mix(h, v, 7);
    };
    for (engine::GameObject* s : spheres) mix(*s);
    for (Hopper* hop : hoppers) mix(hop->gameObject());
    // The same pairs met: as many contact manifolds.
    h = (h ^ std::uint64_t(engine::bullet::WorldAccess::World(world).getDispatcher()->getNumManifolds())) *
        1099511628211ull;
    return h;
  }
};

// The same frame and hoppers in a plain Bullet world, made and moved in the order and by the calls the engine
// uses, with the engine's own hinge constraint: the step, the hoppers' teleports and the pose read-back,
// without the scene, the components or the contact bookkeeping.
struct PlainFrame {
  struct Hop {
    std::unique_ptr<btRigidBody> body;
    int sphere = 0;
    bool in = false;
    btVector3 inside{0, 0, 0};
  };
  bench::PlainWorld plain{Settings()};
  btBoxShape groundShape{btVector3(100, 0.5f, 100)};
  btCollisionObject ground;
  btSphereShape sphereShape{SphereRadius};
  btSphereShape hopperShape{HopperRadius};
  std::vector<std::unique_ptr<btRigidBody>> spheres;
  std::vector<std::unique_ptr<engine::bullet::HingeConstraint>> joints;
  std::vector<Hop> hoppers;

  PlainFrame(int count, bool churn) {
    const engine::PhysicsSettings settings = Settings();
    btDiscreteDynamicsWorld& world = plain.world;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground.setFriction(0.6f);
    world.addCollisionObject(&ground, 1 << 7, -1);
    ground.forceActivationState(ISLAND_SLEEPING);
    for (int i = 0; i < count; ++i) {
      btVector3 inertia;
      sphereShape.calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &sphereShape, inertia);
      const engine::Vec3 p = SpherePosition(i);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      info.m_angularDamping = 0.05f;
      info.m_linearSleepingThreshold = 0;
      info.m_angularSleepingThreshold = 0;
      spheres.push_back(std::make_unique<btRigidBody>(info));
      spheres.back()->setFriction(0.6f);
      world.addRigidBody(spheres.back().get(), 1 << 9, -1);
    }
    // The hoppers are made where their first step puts them, after the frame's bodies, as the engine builds
    // its bodies at the start of the first step.
    if (churn)
      for (int i = 0; i < count; i += 2) {
        Hop hop;
        hop.sphere = i;
        hop.in = HopperStartsIn(i / 2);
        hop.inside = spheres[size_t(i)]->getWorldTransform().getOrigin();
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &hopperShape, btVector3(0, 0, 0));
        hop.in = !hop.in;
        info.m_startWorldTransform.setOrigin(Place(hop));
        info.m_angularDamping = 0.05f;
        info.m_linearSleepingThreshold = 0;
        info.m_angularSleepingThreshold = 0;
        hop.body = std::make_unique<btRigidBody>(info);
        btRigidBody& b = *hop.body;
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        b.setFriction(0.6f);
        world.addRigidBody(&b, 1 << 9, -1);
        b.forceActivationState(DISABLE_DEACTIVATION);
        hoppers.push_back(std::move(hop));
      }
    btVector3 axis = btVector3(1, 1, 1).normalized();
    btVector3 y;
    btVector3 z;
    btPlaneSpace1(axis, y, z);
    btTransform frameA;
    frameA.setBasis(btMatrix3x3(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z()));
    frameA.setOrigin(btVector3(0, 0, 0));
    for (auto [a, b] : FrameLinks(count)) {
      btRigidBody& ra = *spheres[size_t(a)];
      btRigidBody& rb = *spheres[size_t(b)];
      const btTransform frameB =
          rb.getCenterOfMassTransform().inverse() * ra.getCenterOfMassTransform() * frameA;
      joints.push_back(
          std::make_unique<engine::bullet::HingeConstraint>(ra, rb, frameA, frameB, Hinge(), settings));
      world.addConstraint(joints.back().get(), true);
      ra.activate(true);
      rb.activate(true);
    }
    world.stepSimulation(0.02f, 0, 0.02f);  // the first step moves no hopper: they were made in place
    for (int i = 1; i < WarmUpSteps; ++i) {
      for (Hop& hop : hoppers) hop.inside = spheres[size_t(hop.sphere)]->getWorldTransform().getOrigin();
      Step();
    }
  }
  ~PlainFrame() {
    for (auto& j : joints) plain.world.removeConstraint(j.get());
    for (Hop& hop : hoppers) plain.world.removeRigidBody(hop.body.get());
    for (auto& b : spheres) plain.world.removeRigidBody(b.get());
    plain.world.removeCollisionObject(&ground);
  }
  PlainFrame(const PlainFrame&) = delete;
  PlainFrame& operator=(const PlainFrame&) = delete;

  static btVector3 Place(const Hop& hop) {
    return hop.in ? hop.inside : hop.inside + btVector3(0, HopHeight, 0);
  }

  float Step() {
    for (Hop& hop : hoppers) {
      hop.in = !hop.in;
      btRigidBody& b = *hop.body;
      b.setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), Place(hop)));
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
      b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
      plain.world.updateSingleAabb(&b);
    }
    plain.world.stepSimulation(0.02f, 0, 0.02f);
    float sum = 0;
    for (const auto& body : spheres) sum += body->getWorldTransform().getOrigin().y();
    return sum;
  }
  std::uint64_t Hash() const {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&](const btRigidBody& body) {
      const btVector3& o = body.getWorldTransform().getOrigin();
      const btQuaternion q = body.getWorldTransform().getRotation();
      const float v[7] = {o.x(), o.y(), o.z(), q.x(), q.y(), q.z(), q.w()};
      Mix(h, v, 7);
    };
    for (const auto& body : spheres) mix(*body);
    for (const Hop& hop : hoppers) mix(*hop.body);
    h = (h ^ std::uint64_t(plain.dispatcher.getNumManifolds())) * 1099511628211ull;
    return h;
  }
};

bool SameWork(benchmark::State& state, std::uint64_t gameHash, bool churn) {
  const PlainFrame plain(int(state.range(0)), churn);
  if (plain.Hash() == gameHash) return true;
  state.SkipWithError("the plain loop's poses differ from the game's: the two do not do the same work");
  return false;
}

void Game(benchmark::State& state, bool churn) {
  GameFrame frame(int(state.range(0)), churn);
  if (!SameWork(state, frame.Hash(), churn)) return;
  long begins = 0, ends = 0;
  for (Hopper* h : frame.hoppers) begins -= h->begins, ends -= h->ends;
  for (auto _ : state) frame.Step();
  for (Hopper* h : frame.hoppers) begins += h->begins, ends += h->ends;
  state.counters["joints"] = frame.joints;
  if (churn) {
    state.counters["begins_per_step"] = double(begins) / double(state.iterations());
    state.counters["ends_per_step"] = double(ends) / double(state.iterations());
  }
}

void GameStep(benchmark::State& state) { Game(state, false); }
void GameStepContactChurn(benchmark::State& state) { Game(state, true); }

void PlainBulletStepContactChurn(benchmark::State& state) {
  PlainFrame frame(int(state.range(0)), true);
  for (auto _ : state) benchmark::DoNotOptimize(frame.Step());
  state.counters["joints"] = double(frame.joints.size());
}

// 50 to 2000 spheres, for the slope of the step's cost against the scene's size.
void ChurnSizes(benchmark::internal::Benchmark* b) {
  for (int n : {50, 100, 300, 1000, 2000}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(GameStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameStepContactChurn)->Apply(ChurnSizes);
BENCHMARK(PlainBulletStepContactChurn)->Apply(ChurnSizes);
BENCHMARK_MAIN();
