// The engine core's costs: an idle headless frame of the real game, building a 500-object template, raising
// an event with 100 handlers, and a frame with 10,000 pending waits.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game/GameHost.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"

namespace {

namespace fs = std::filesystem;

void IdleLevelFrame(benchmark::State& state) {
  fs::path data = fs::temp_directory_path() / ("inkderby_bench_" + std::to_string(::getpid()));
  fs::remove_all(data);
  app::HostOptions o;
  o.headless = true;
  o.dataDir = data.string();
  o.assetsDir = INKDERBY_ASSETS;
  {
    app::GameHost host(o);
    host.Boot();
    for (int i = 0; i < 120; ++i) host.Frame(1.0f / 60);
    for (auto _ : state) host.Frame(1.0f / 60);
    host.Shutdown();
  }
  fs::remove_all(data);
}

class Marker : public engine::Component {
 public:
  float value = 0;
  void Describe(engine::FieldVisitor& v) override { v.Field("value", value); }
};

void Build500ObjectTemplate(benchmark::State& state) {
  engine::ComponentRegistry::Register<Marker>("BenchMarker");
  fs::path dir = fs::temp_directory_path() / ("inkderby_tpl_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  nlohmann::json root = {{"name", "Level"}, {"children", nlohmann::json::array()}};
  for (int i = 0; i < 499; ++i)
    root["children"].push_back({{"name", "Part" + std::to_string(i)},
                                {"position", {i % 20, 0, i / 20}},
                                {"components", {{{"type", "BenchMarker"}, {"value", i}}}}});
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

void Raise100Handlers(benchmark::State& state) {
  engine::Event<> e;
  int calls = 0;
  std::vector<int> tags(100);
  for (int& t : tags) e.Add(&t, [&calls] { ++calls; });
  for (auto _ : state) e.Raise();
  benchmark::DoNotOptimize(calls);
}

class Waiter : public engine::Component {
 public:
  engine::Task Wait() { co_await engine::WaitSeconds(1e9); }
};

void FrameWith10000PendingWaits(benchmark::State& state) {
  engine::Scene scene;
  auto& w = scene.CreateObject("w").AddComponent<Waiter>();
  for (int i = 0; i < 10000; ++i) w.Wait();
  for (auto _ : state) scene.RunFrame(1.0f / 60);
  state.counters["pending"] = double(scene.scheduler().PendingCount());
}

}  // namespace

BENCHMARK(IdleLevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Build500ObjectTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raise100Handlers)->Unit(benchmark::kNanosecond);
BENCHMARK(FrameWith10000PendingWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
