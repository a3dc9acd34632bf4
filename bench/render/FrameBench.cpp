// One whole game frame while the player's vehicle drives: the host's frame (input, physics steps, game code,
// UI) plus reading the scene into a RenderList, submitting it and waiting for the pixels. The vehicle is
// drawn through the game as a player draws it (bench/common/DrawnVehicle.h: the game's body, wheel and sphere
// templates, jointed as drawn) on the workshop arena, launched, and driven in a wide circle with the joystick
// held, so its bodies move, touch the ground and wake every step. Our own CPU (game, scene to list, GL calls)
// and the driver's part (waiting in glFinish, and the CPU its own threads spend) are reported apart.
// Needs a GL context (X via DISPLAY, else SDL's offscreen driver); skips without one.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/game/GameHost.h"
#include "bench/common/DrawnVehicle.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/PlayerConnectedPart.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr long MaxSetupFrames = 3000;
constexpr long DrivingWarmUp =
    300;  // frames after the launch: the settling delay, the drop, the first metres

struct Game {
  fs::path dir;
  std::unique_ptr<Window> window;
  Renderer renderer;
  std::unique_ptr<app::GameHost> host;
  SceneRenderer sceneRenderer;
  RenderList list;
  std::string error;
  int spheres = 0;     // the drawn vehicle at the launch
  long launched = -1;  // the frame of the launch

  ~Game() {
    host.reset();
    fs::remove_all(dir);
  }
};

int CountSpheres(const RenderList& list) {
  int n = 0;
  for (const MeshInstance& m : list.meshes) n += m.kind == MeshKind::Sphere;
  return n;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Where the player's vehicle is, if it still has its body.
std::optional<Vec3> BodyPosition() {
  game::InputController* input = game::ServiceLocator::InputController();
  game::PlayerConnectedPart* body = input ? input->PlayerConnectedPart.Get() : nullptr;
  if (!body) return std::nullopt;
  return body->transform().position();
}

void Setup(Game* g) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  try {
    WindowSettings settings;
    settings.hidden = true;
    g->window = Window::Create(settings);
    g->renderer.Init(*g->window);
  } catch (const std::exception& e) {
    g->error = e.what();
    return;
  }
  g->dir = fs::temp_directory_path() / ("inkderby_frame_bench_" + std::to_string(::getpid()));
  fs::create_directories(g->dir);
  long frame = 0;
  std::vector<nlohmann::json> lines = bench::DrawingScript(frame);
  lines.push_back({{"frame", frame}, {"joystick", {0.35, 1}}});  // held from the moment the joystick shows
  fs::path script = g->dir / "drive.jsonl";
  std::ofstream(script) << bench::ScriptText(lines);
  app::HostOptions o;
  o.headless = true;
  o.dataDir = (g->dir / "data").string();
  o.assetsDir = INKDERBY_ASSETS;
  o.level = "levels/workshop.json";
  o.script = script.string();
  o.seed = 1;
  g->host = std::make_unique<app::GameHost>(o);
  g->host->AddEventSink([g](const EventLog::Line& l) {
    if (l["type"] == "vehicle" && g->launched < 0) {
      g->launched = l["frame"];
      g->spheres = l["spheres"];
    }
  });
  g->host->Boot();
  g->host->SetScreenSize({540, 960});
  for (long f = 0; f < MaxSetupFrames && (g->launched < 0 || f < g->launched + DrivingWarmUp); ++f)
    g->host->Frame(FrameSeconds);
  if (g->launched < 0 || !BodyPosition()) g->error = "the drawn vehicle never drove";
}

// One game for every benchmark. main() tears it down before the process's statics go (the game's registries
// among them): the host first, then the renderer, then the window.
std::unique_ptr<Game> shared;

Game& Shared() {
  if (!shared) {
    shared = std::make_unique<Game>();
    Setup(shared.get());
  }
  return *shared;
}

bool Ready(benchmark::State& state, Game& g) {
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return false;
  }
  return true;
}

// The whole frame as the windowed loop runs it, up to the pixels being done (no buffer swap, no frame cap).
void BM_DrivingFrame(benchmark::State& state) {
  Game& g = Shared();
  if (!Ready(state, g)) return;
  Clock::duration game{}, toList{}, submit{}, wait{};
  double driverCpu = 0, distance = 0;
  Vec3 last = BodyPosition().value_or(Vec3{});
  for (auto _ : state) {
    const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID),
                 thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const Clock::time_point t0 = Clock::now();
    g.host->Frame(FrameSeconds);
    const Clock::time_point t1 = Clock::now();
    g.sceneRenderer.Build(g.host->scene(), g.list);
    const Clock::time_point t2 = Clock::now();
    g.renderer.Draw(g.list);
    const Clock::time_point t3 = Clock::now();
    g.renderer.Finish();
    const Clock::time_point t4 = Clock::now();
    // What the process spent beyond this thread: the driver's own worker threads.
    driverCpu +=
        (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) - (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0);
    game += t1 - t0;
    toList += t2 - t1;
    submit += t3 - t2;
    wait += t4 - t3;
    if (auto at = BodyPosition()) {
      distance += (*at - last).Length();
      last = *at;
    }
  }
  const double n = double(state.iterations()), ms = 1e3 / n;
  state.counters["game_ms"] = Seconds(game) * ms;
  state.counters["to_list_ms"] = Seconds(toList) * ms;
  state.counters["submit_ms"] = Seconds(submit) * ms;
  state.counters["ours_ms"] = Seconds(game + toList + submit) * ms;
  state.counters["gl_wait_ms"] = Seconds(wait) * ms;
  state.counters["driver_cpu_ms"] = driverCpu * ms;
  state.counters["speed_mps"] = distance / (n * FrameSeconds);
  state.counters["spheres"] = g.spheres;
  state.counters["meshes"] = double(g.list.meshes.size());
  state.counters["drawn_spheres"] = CountSpheres(g.list);
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// The parts alone, on the same scene: the game's update, and reading the scene plus submitting it.
void BM_DrivingUpdateOnly(benchmark::State& state) {
  Game& g = Shared();
  if (!Ready(state, g)) return;
  for (auto _ : state) g.host->Frame(FrameSeconds);
}
BENCHMARK(BM_DrivingUpdateOnly)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_SceneToRenderList(benchmark::State& state) {
  Game& g = Shared();
  if (!Ready(state, g)) return;
  for (auto _ : state) {
    g.sceneRenderer.Build(g.host->scene(), g.list);
    benchmark::DoNotOptimize(g.list.meshes.data());
  }
}
BENCHMARK(BM_SceneToRenderList)->Unit(benchmark::kMicrosecond);

void BM_SceneBuildAndSubmit(benchmark::State& state) {
  Game& g = Shared();
  if (!Ready(state, g)) return;
  int frame = 0;
  for (auto _ : state) {
    g.sceneRenderer.Build(g.host->scene(), g.list);
    g.renderer.Draw(g.list);
    if (++frame % 8 == 0) {
      state.PauseTiming();
      g.renderer.Finish();
      state.ResumeTiming();
    }
  }
  g.renderer.Finish();
}
BENCHMARK(BM_SceneBuildAndSubmit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shared.reset();
  return 0;
}
