// CPU cost of one whole game frame while driving with 300 spheres on screen: the host's frame (input, physics
// steps, game code, UI) plus reading the scene into a RenderList and submitting it. The spheres are the
// game's own sphere template laid in a 25 x 12 grid over the drawing plane before "Go", half a metre apart as
// a drawn stroke spaces them, so they join each other, the body and the wheels into one 300-sphere vehicle.
// Needs a GL context (X via DISPLAY, else SDL's offscreen driver); skips without one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game/GameHost.h"
#include "engine/core/Template.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int Columns = 25, Rows = 12;  // 300 spheres

struct Game {
  fs::path dir;
  std::unique_ptr<Window> window;
  Renderer renderer;
  std::unique_ptr<app::GameHost> host;
  SceneRenderer sceneRenderer;
  RenderList list;
  std::string error;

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
  // Start, lay the spheres (below), go at frame 20, drive from frame 230 once the settling delay is over.
  fs::path script = g->dir / "drive.jsonl";
  std::ofstream(script) << R"({"frame":5,"click":"startPlayButton"}
{"frame":20,"click":"startGameButton"}
{"frame":230,"joystick":[0.4,1]}
)";
  app::HostOptions o;
  o.headless = true;
  o.dataDir = (g->dir / "data").string();
  o.assetsDir = INKDERBY_ASSETS;
  o.script = script.string();
  g->host = std::make_unique<app::GameHost>(o);
  g->host->Boot();
  g->host->SetScreenSize({540, 960});
  Scene& scene = g->host->scene();
  std::vector<Ref<game::SphereConnector>> spheres;
  for (int f = 0; f < 240; ++f) {
    if (f == 10) {
      for (int row = 0; row < Rows; ++row)
        for (int col = 0; col < Columns; ++col) {
          Vec3 at{0.01f, 0.5f + 0.5f * float(row), -6.0f + 0.5f * float(col)};
          GameObject& sphere = scene.templates()->Instantiate(scene, TemplateRef{"templates/sphere.json"}, at,
                                                              Quat::Euler(0, 90, 0));
          spheres.emplace_back(sphere.GetComponent<game::SphereConnector>());
        }
    }
    if (f == 21) {
      // What a finished stroke does to its spheres on "Go": show them, and hand the joined ones to the
      // vehicle (the rest fall as loose spheres).
      game::InputController* input = game::ServiceLocator::InputController();
      for (auto& ref : spheres)
        if (game::SphereConnector* s = ref.Get()) {
          if (s->MeshRenderer()) s->MeshRenderer()->SetEnabled(true);
          if (!s->JointHolders.empty() || !s->HingeJoints.empty() || !s->ConnectedParts.empty())
            input->SphereConnectors.emplace_back(s);
          else if (s->Rb)
            s->Rb->SetKinematic(false);
        }
    }
    g->host->Frame(FrameSeconds);
  }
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
    state.SkipWithError(("no GL context: " + g.error).c_str());
    return false;
  }
  return true;
}

// The whole frame as the windowed loop runs it, minus waiting for the pixels.
void BM_DrivingFrame(benchmark::State& state) {
  Game& g = Shared();
  if (!Ready(state, g)) return;
  for (auto _ : state) {
    g.host->Frame(FrameSeconds);
    g.sceneRenderer.Build(g.host->scene(), g.list);
    g.renderer.Draw(g.list);
    // Keep the driver's queue from growing without bound, outside the timing.
    state.PauseTiming();
    g.renderer.Finish();
    state.ResumeTiming();
  }
  state.counters["spheres"] = CountSpheres(g.list);
  state.counters["meshes"] = double(g.list.meshes.size());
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
