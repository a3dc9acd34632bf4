// One physics step of a drawn frame through the whole game engine: scene objects, components with step and
// contact callbacks, transform sync and contact dispatch. Compare with PlainBulletStep (same bodies, joints
// and joint rows) in the same run: the ratio is the engine's overhead. GameStep's contacts all begin during
// the warm-up; GameStepContactChurn adds small kinematic triggers that hop in and out of spheres, so that in
// every timed step a quarter of the spheres begin touching one and another quarter stop.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Collision.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/physics/components/SphereCollider.h"

namespace {

constexpr int RowLength = 10;
constexpr float Spacing = 0.5f;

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
    transform().SetPosition(in ? inside : inside + engine::Vec3{0, 3, 0});
  }
  void OnTriggerBegin(engine::Collider&) override { ++begins; }
  void OnTriggerEnd(engine::Collider&) override { ++ends; }
};

void Step(benchmark::State& state, bool churn) {
  const int count = static_cast<int>(state.range(0));
  engine::PhysicsSettings settings;
  settings.sleepLinearThreshold = 0;
  settings.sleepAngularThreshold = 0;
  engine::Scene scene;
  scene.AddSystem<engine::PhysicsSystem>(settings);
  engine::GameObject& level = scene.CreateObject("Level");
  engine::GameObject& ground = scene.CreateObject("Ground", &level);
  ground.SetLayer(7);
  ground.transform().SetLocalPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
  std::vector<engine::GameObject*> spheres;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& s = scene.CreateObject("Sphere", &level);
    s.SetLayer(9);
    s.transform().SetLocalPosition({Spacing * float(i % RowLength), 0.25f, Spacing * float(i / RowLength)});
    auto& rb = s.AddComponent<engine::RigidBody>();
    rb.mass = 1;
    rb.angularDrag = 0.05f;
    s.AddComponent<engine::SphereCollider>().radius = 0.25f;
    s.AddComponent<SpherePart>();
    spheres.push_back(&s);
  }
  auto link = [&](int a, int b) {
    auto& j = spheres[size_t(a)]->AddComponent<engine::HingeJoint>();
    j.connectedBody = spheres[size_t(b)]->GetComponent<engine::RigidBody>();
    j.axis = {1, 1, 1};
    j.useSpring = true;
    j.spring = {200, 5000, 0};
    j.useLimits = true;
    j.limits = {-20, 500, 0, 0, 0};
  };
  int joints = 0;
  for (int i = 0; i < count; ++i) {
    if (i % RowLength + 1 < RowLength && i + 1 < count) link(i, i + 1), ++joints;
    if (i + RowLength < count) link(i, i + RowLength), ++joints;
  }
  // One hopper for every other sphere, half of them in step with each other and half out of step.
  std::vector<Hopper*> hoppers;
  if (churn)
    for (int i = 0; i < count; i += 2) {
      engine::GameObject& h = scene.CreateObject("Hopper", &level);
      h.SetLayer(9);
      auto& rb = h.AddComponent<engine::RigidBody>();
      rb.isKinematic = true;
      auto& c = h.AddComponent<engine::SphereCollider>();
      c.radius = 0.1f;
      c.isTrigger = true;
      auto& hop = h.AddComponent<Hopper>();
      hop.in = (i / 2) % 2 == 0;
      hoppers.push_back(&hop);
    }
  for (int i = 0; i < 50; ++i) {
    // The frame settles first; the hoppers follow their spheres' resting places.
    for (size_t k = 0; k < hoppers.size(); ++k) hoppers[k]->inside = spheres[2 * k]->transform().position();
    scene.RunFrame(0.02f);
  }
  long begins = 0, ends = 0;
  for (Hopper* h : hoppers) begins -= h->begins, ends -= h->ends;
  for (auto _ : state) scene.RunFrame(0.02f);  // exactly one fixed step per frame
  for (Hopper* h : hoppers) begins += h->begins, ends += h->ends;
  state.counters["joints"] = joints;
  if (churn) {
    state.counters["begins_per_step"] = double(begins) / double(state.iterations());
    state.counters["ends_per_step"] = double(ends) / double(state.iterations());
  }
}

void GameStep(benchmark::State& state) { Step(state, false); }
void GameStepContactChurn(benchmark::State& state) { Step(state, true); }

}  // namespace

BENCHMARK(GameStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameStepContactChurn)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
