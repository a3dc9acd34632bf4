// One physics step of a drawn frame through the whole game engine: scene objects, components with step and
// contact callbacks, transform sync and contact dispatch. Compare with PlainBulletStep (same bodies, joints and
// joint rows) in the same run: the ratio is the engine's overhead.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Collision.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"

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
};

void GameStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::PhysicsSettings settings;
  settings.sleepLinearThreshold = 0;
  settings.sleepAngularThreshold = 0;
  engine::Scene scene;
  scene.AddSystem<engine::PhysicsSystem>(scene, settings);
  engine::GameObject& level = scene.CreateObject("Level");
  engine::GameObject& ground = scene.CreateObject("Ground", &level);
  ground.SetLayer(7);
  ground.transform().SetLocalPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
  std::vector<engine::GameObject*> spheres;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& s = scene.CreateObject("Sphere", &level);
    s.SetLayer(9);
    s.transform().SetLocalPosition(
        {Spacing * float(i % RowLength), 0.25f, Spacing * float(i / RowLength)});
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
  for (int i = 0; i < 50; ++i) scene.RunFrame(0.02f);
  for (auto _ : state) scene.RunFrame(0.02f);  // exactly one fixed step per frame
  state.counters["joints"] = joints;
}

}  // namespace

BENCHMARK(GameStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
