// The engine core's costs: an idle headless frame of the real game, building a 500-object template,
// restarting a generated 500-object level, raising an event with 100 handlers, and a frame with
// 10,000 pending waits.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game/GameHost.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RegisterPhysicsComponents.h"
#include "engine/physics/components/SphereCollider.h"
#include "engine/render/components/RegisterRenderComponents.h"

namespace {

namespace fs = std::filesystem;

std::size_t HeapInUse() { return ::mallinfo2().uordblks; }

// Boots the game headless on a data folder of its own and plays `play` on it; `beforeBoot` may add event
// sinks.
void WithGame(const std::string& name, const std::function<void(app::GameHost&)>& beforeBoot,
              const std::function<void(app::GameHost&)>& play) {
  fs::path data = fs::temp_directory_path() / ("inkderby_bench_" + name + std::to_string(::getpid()));
  fs::remove_all(data);
  app::HostOptions o;
  o.headless = true;
  o.dataDir = data.string();
  o.assetsDir = INKDERBY_ASSETS;
  {
    app::GameHost host(o);
    beforeBoot(host);
    host.Boot();
    play(host);
    host.Shutdown();
  }
  fs::remove_all(data);
}

void IdleLevelFrame(benchmark::State& state) {
  WithGame(
      "idle", [](app::GameHost&) {},
      [&](app::GameHost& host) {
        for (int i = 0; i < 120; ++i) host.Frame(1.0f / 60);
        for (auto _ : state) host.Frame(1.0f / 60);
        // What the physics step still moves at the start screen.
        const engine::PhysicsWorld& world = host.scene().GetService<engine::PhysicsSystem>()->world();
        state.counters["bodies"] = double(world.BodyCount());
        state.counters["awake"] = double(world.MovedBodies().size());
      });
}

// The game's own restart, as the drawing screen's restart button makes it, and the heap it keeps per restart.
void GameRestart(benchmark::State& state) {
  long restarts = 0;  // raised, to show that each click restarted
  auto count = [&restarts](app::GameHost& host) {
    host.AddEventSink([&restarts](const engine::EventLog::Line& l) { restarts += l["name"] == "OnRestart"; });
  };
  WithGame("restart", count, [&](app::GameHost& host) {
    auto click = [&](const char* button) {
      app::ScriptAction a{};
      a.kind = app::ScriptAction::Kind::Click;
      a.name = button;
      host.Perform(a);
    };
    for (int i = 0; i < 10; ++i) host.Frame(1.0f / 60);
    // Into the drawing screen, then its restart, which builds the level anew and shows the start screen.
    auto restart = [&] {
      click("startPlayButton");
      host.Frame(1.0f / 60);
      click("restartLevelButton2");
      host.Frame(1.0f / 60);
    };
    for (int i = 0; i < 20; ++i) restart();  // containers reach their working sizes
    const std::size_t heapBefore = HeapInUse();
    restarts = 0;
    for (auto _ : state) restart();
    state.counters["heap_bytes_per_restart"] =
        (double(HeapInUse()) - double(heapBefore)) / double(state.iterations());
    state.counters["restarts"] = double(restarts);
  });
}

// Describe exposes the field under the key "value", the same key the generated JSON uses for it.
class Marker : public engine::Component {
 public:
  float value = 0;
  void Describe(engine::FieldVisitor& v) override { v.Field("value", value); }
};

// Writes a flat template to disk, then times building it. Each iteration also destroys the objects
// and runs one frame, so the figure covers the whole cycle and objects do not pile up between
// iterations.
void Build500ObjectTemplate(benchmark::State& state) {
  engine::ComponentRegistry::Register<Marker>("BenchMarker");
  fs::path dir = fs::temp_directory_path() / ("inkderby_tpl_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  nlohmann::json root = {{"name", "Level"}, {"children", nlohmann::json::array()}};
  // 499 children and the root make 500 objects. They lie in rows of 20: part 45 gets position (5,
  // 0, 2).
  for (int i = 0; i < 499; ++i)
    root["children"].push_back({{"name", "Part" + std::to_string(i)},
                                {"position", {i % 20, 0, i / 20}},
                                {"components", {{{"type", "BenchMarker"}, {"value", i}}}}});
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // library reads it.
  std::ofstream(dir / "big.json") << root.dump();
  engine::TemplateLibrary library(dir.string());
  engine::Scene scene;
  library.Get("big.json");  // parsed once, as the game caches templates
  for (auto _ : state) {
    engine::GameObject& level = library.Instantiate(scene, {"big.json"});
    scene.DestroyImmediate(&level);
    scene.RunFrame(0);  // frees what was destroyed
  }
  fs::remove_all(dir);
}

// A level as the game's are made: scenery with colliders and meshes, a nested template used many times (its
// own references inside it), and a chain of jointed balls whose joints reference their neighbours. 500
// objects: the root, the ground, 120 posts of two objects each and 258 balls.
nlohmann::json Box(float x, float y, float z) { return {x, y, z}; }

// Writes two files under dir: the post template and the level that refers to it by a path relative
// to dir, which is also the library's root.
void WriteGeneratedLevel(const fs::path& dir) {
  fs::create_directories(dir / "templates");
  nlohmann::json post = {
      {"name", "Post"},
      {"layer", 7},
      {"components",
       {{{"type", "BoxCollider"}, {"size", Box(0.3f, 2, 0.3f)}, {"friction", 0.8}},
        {{"type", "MeshRenderer"},
         {"mesh", "Box"},
         {"color", {0.5, 0.4, 0.3, 1}},
         {"size", Box(0.3f, 2, 0.3f)}}}},
      {"children",
       {{{"name", "Cap"},
         {"position", Box(0, 1.1f, 0)},
         {"components",
          {{{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}},
           {{"type", "MeshRenderer"}, {"mesh", "Sphere"}, {"size", Box(0.4f, 0.4f, 0.4f)}}}}}}}};
  std::ofstream(dir / "templates" / "post.json") << post.dump(1);
  nlohmann::json level = {{"name", "Level"},
                          {"children",
                           {{{"name", "Ground"},
                             {"layer", 7},
                             {"position", Box(0, -0.5f, 0)},
                             {"components",
                              {{{"type", "BoxCollider"}, {"size", Box(40, 1, 40)}, {"friction", 1.0}},
                               {{"type", "MeshRenderer"},
                                {"mesh", "Box"},
                                {"color", {0.55, 0.75, 0.45, 1}},
                                {"size", Box(40, 1, 40)}}}}}}}};
  auto& children = level["children"];
  // Posts stand in rows of 12, 3 units apart, each turned 7 degrees further than the last: post 13
  // is at (-15, 1, -12), turned 91 degrees.
  for (int i = 0; i < 120; ++i)
    children.push_back({{"template", "templates/post.json"},
                        {"name", "Post" + std::to_string(i)},
                        {"position", Box(float(i % 12) * 3 - 18, 1, float(i / 12) * 3 - 15)},
                        {"rotation", Box(0, float(i * 7), 0)}});
  // Balls lie in rows of 20, 0.5 apart, so ball 45 is at (2.5, 3, 1). The chain runs on across row
  // ends: ball 20 at (0, 3, 0.5) is joined to ball 19 at (9.5, 3, 0).
  for (int i = 0; i < 258; ++i) {
    nlohmann::json ball = {
        {"name", "Ball" + std::to_string(i)},
        {"layer", 9},
        {"position", Box(float(i % 20) * 0.5f, 3, float(i / 20) * 0.5f)},
        {"components",
         {{{"type", "RigidBody"}, {"mass", 0.25}, {"isKinematic", true}, {"drag", 0.1}},
          {{"type", "SphereCollider"}, {"radius", 0.32}, {"friction", 0.8}},
          {{"type", "MeshRenderer"}, {"mesh", "Sphere"}, {"size", Box(0.56f, 0.56f, 0.56f)}}}}};
    // Ball 0 has no predecessor to name, so 258 balls carry 257 joints.
    if (i > 0)
      ball["components"].push_back({{"type", "HingeJoint"},
                                    {"connectedBody", "@Ball" + std::to_string(i - 1)},
                                    {"axis", Box(1, 1, 1)},
                                    {"useSpring", true},
                                    {"springStrength", 200},
                                    {"springDamper", 5000},
                                    {"useLimits", true},
                                    {"limitMin", -20},
                                    {"limitMax", 500}});
    // The move empties ball, so the joint has to be added before it.
    children.push_back(std::move(ball));
  }
  std::ofstream(dir / "level.json") << level.dump(1);
}

// What a level restart costs the game: the old level destroyed at once, the new one built from its template
// (the template already loaded and checked, as boot checks every level), and the first frame, which frees the
// old one and runs the physics step that builds the new one's bodies and joints.
void Restart500ObjectLevel(benchmark::State& state) {
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  fs::path dir = fs::temp_directory_path() / ("inkderby_level_" + std::to_string(::getpid()));
  WriteGeneratedLevel(dir);
  engine::TemplateLibrary library(dir.string());
  engine::Scene scene;
  const engine::PhysicsWorld& world = scene.AddSystem<engine::PhysicsSystem>().world();
  library.Validate(scene, {"level.json"});
  engine::GameObject* level = &library.Instantiate(scene, {"level.json"});
  size_t objects = 0;
  auto restart = [&] {
    scene.DestroyImmediate(level);
    level = &library.Instantiate(scene, {"level.json"});
    scene.RunFrame(0.02f);  // one fixed step
  };
  for (int i = 0; i < 20; ++i) restart();  // containers reach their working sizes
  const std::size_t heapBefore = HeapInUse();
  for (auto _ : state) restart();
  // What the restarts kept of the heap, per restart: a leak shows as a steady positive figure.
  state.counters["heap_bytes_per_restart"] =
      (double(HeapInUse()) - double(heapBefore)) / double(state.iterations());
  std::vector<engine::GameObject*> stack{level};
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    ++objects;
    for (const auto& c : o->children()) stack.push_back(c.get());
  }
  state.counters["objects"] = double(objects);
  state.counters["components"] = double(scene.ComponentCount());
  state.counters["bodies"] = double(world.BodyCount());
  state.counters["joints"] = double(world.JointCount());
  fs::remove_all(dir);
}

// Handlers are added under the addresses of 100 separate ints, which stay put because the vector
// gets its full size at once. One iteration is one Raise.
void Raise100Handlers(benchmark::State& state) {
  engine::Event<> e;
  int calls = 0;
  std::vector<int> tags(100);
  for (int& t : tags) e.Add(&t, [&calls] { ++calls; });
  for (auto _ : state) e.Raise();
  // Keeps the count observable, so the compiler cannot drop the handlers' work.
  benchmark::DoNotOptimize(calls);
}

// The wait of 1e9 seconds is about 32 years of game time, so no coroutine finishes during the run.
class Waiter : public engine::Component {
 public:
  engine::Task Wait() { co_await engine::WaitSeconds(1e9); }
};

void FrameWith10000PendingWaits(benchmark::State& state) {
  engine::Scene scene;
  auto& w = scene.CreateObject("w").AddComponent<Waiter>();
  // Each call starts another coroutine on the same component, and the returned Task is not kept.
  for (int i = 0; i < 10000; ++i) w.Wait();
  for (auto _ : state) scene.RunFrame(1.0f / 60);
  // Read after the loop, this shows how many waits were still pending while the frames were timed.
  state.counters["pending"] = double(scene.scheduler().PendingCount());
}

}  // namespace

BENCHMARK(IdleLevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Build500ObjectTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(Restart500ObjectLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameRestart)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raise100Handlers)->Unit(benchmark::kNanosecond);
BENCHMARK(FrameWith10000PendingWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
