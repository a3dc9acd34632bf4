// A whole fight, headless and in-process through the game host: a vehicle drawn until the ink runs out (the
// launch then starts by itself) against two enemies, the player chasing the nearest one until the level's
// result. Reports the game seconds played, the wall seconds they took, the real-time factor and the mean time
// of one physics step of the game (components' step callbacks, sync, Bullet's step, contact dispatch).
// FullFight drives the standard drawing (41 spheres); DensestFight the densest one the gauge allows (69
// spheres and some 450 joints), the heaviest step the game has.
//
// Beside it, the same scene in a plain Bullet loop: a second, identical run of the fight records its physics
// world from the moment driving begins (every body and joint, then whatever the engine and the game change
// between steps: the front wheels' drive, followers' poses, broken spheres, layers), and a fresh Bullet world
// replays that record with the engine's own hinge constraint, so the ratio of the two step times is the
// engine's overhead. The timed run carries no recorder, and both runs must end on the same frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game/GameHost.h"
#include "bench/common/DrawnVehicle.h"
#include "bench/physics/WorldMirror.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/components/PhysicsSystem.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr std::uint32_t Seed = 1;
constexpr long MaxFrames = 60L * 300;     // a fight that never ends is cut after five minutes of game time
constexpr float EnemyX = 5, EnemyZ = 12;  // the two enemies stand ahead, to each side, facing the player

// Start, draw the vehicle, then chase (it takes hold once the joystick shows).
std::string Script(const std::vector<Json>& drawing, long frame) {
  std::vector<Json> lines = drawing;
  lines.push_back({{"frame", frame}, {"chase", "enemy"}});
  return bench::ScriptText(lines);
}

// The standard vehicle, drawn at a player's pace.
std::string StandardScript() {
  long frame = 0;
  const std::vector<Json> drawing = bench::DrawingScript(frame);
  return Script(drawing, frame);
}

// The densest vehicle: the game's heaviest physics step.
std::string DenseScript() {
  long frame = 0;
  const std::vector<Json> drawing = bench::DrawingScript(frame, bench::DenseStrokes(), 0.3, 3);
  return Script(drawing, frame);
}

// The workshop arena (body, spawners, walls) with the two enemies.
Json Level() {
  std::ifstream in(fs::path(INKDERBY_ASSETS) / "levels" / "workshop.json");
  Json level = Json::parse(in);
  for (float x : {-EnemyX, EnemyX})
    level["children"].push_back({{"template", "enemies/enemy1.json"},
                                 {"name", x < 0 ? "Left" : "Right"},
                                 {"position", {x, 0, EnemyZ}},
                                 {"rotation", {0, 180, 0}}});
  return level;
}

// Times each whole physics step: BeginStep runs before anything of the step, Step after the physics system's
// (this system is added last).
class StepClock final : public engine::SceneSystem {
 public:
  bool counting = false;
  long steps = 0;
  Clock::duration spent{};

  void BeginStep() override { start_ = Clock::now(); }
  void Step(float) override {
    if (!counting) return;
    spent += Clock::now() - start_;
    ++steps;
  }

 private:
  Clock::time_point start_;
};

struct Fight {
  std::string end = "none";  // "result/cause" of the level's result event; "none" when cut
  long driveFrame = -1;      // the first frame of driving
  long endFrame = -1;        // the frame that raised the result (or the last one played)
  long steps = 0;
  int spheres = 0;  // the player's vehicle at the start of driving
  int joints = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  double stepSeconds = 0;
};

struct Files {
  fs::path dir = fs::temp_directory_path() / ("inkderby_fight_bench_" + std::to_string(::getpid()));
  int runs = 0;
  explicit Files(const std::string& script) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "level.json") << Level().dump(1);
    std::ofstream(dir / "script.jsonl") << script;
  }
  ~Files() { fs::remove_all(dir); }
};

// Plays the fight to its result; with `recording`, records the physics world from the start of driving.
Fight Play(Files& files, std::optional<bench::Recording>* recording) {
  app::HostOptions o;
  o.headless = true;
  o.assetsDir = INKDERBY_ASSETS;
  o.dataDir = (files.dir / ("data" + std::to_string(files.runs++))).string();  // fresh progress each run
  o.level = (files.dir / "level.json").string();
  o.script = (files.dir / "script.jsonl").string();
  o.seed = Seed;
  Fight f;
  bool driving = false, ended = false;
  app::GameHost host(o);
  host.AddEventSink([&](const engine::EventLog::Line& l) {
    if (l["type"] == "vehicle" && !driving) {
      driving = true;
      f.spheres = l["spheres"];
      f.joints = l["joints"];
    }
    if (l["type"] == "result" && !ended) {
      ended = true;
      f.end = l["result"].get<std::string>() + "/" + l["cause"].get<std::string>();
    }
  });
  host.Boot();
  engine::Scene& scene = host.scene();
  StepClock& clock = scene.AddSystem<StepClock>();
  std::optional<bench::WorldRecorder> recorder;
  if (recording) recorder.emplace(scene.GetService<engine::PhysicsSystem>()->world());
  double gameStart = 0;
  Clock::duration wall{};
  for (long frame = 0; frame < MaxFrames && !ended && !host.QuitRequested(); ++frame) {
    if (driving && !clock.counting) {
      clock.counting = true;
      f.driveFrame = frame;
      gameStart = scene.time().gameTime;
      if (recorder) recorder->Start();
    }
    const Clock::time_point start = Clock::now();
    host.Frame(FrameSeconds);
    if (clock.counting) wall += Clock::now() - start;
    f.endFrame = frame;
  }
  f.steps = clock.steps;
  f.gameSeconds = scene.time().gameTime - gameStart;
  f.wallSeconds = std::chrono::duration<double>(wall).count();
  f.stepSeconds = std::chrono::duration<double>(clock.spent).count();
  if (recorder) {
    *recording = recorder->Take();
    recorder.reset();  // before the world goes
  }
  host.Shutdown();
  return f;
}

struct Plain {
  double stepSeconds = 0;
  std::size_t bodies = 0, joints = 0;                         // at the start of driving
  int dynamic = 0, kinematic = 0, statics = 0, triggers = 0;  // once the spheres have been let go
  double touching = 0, awake = 0;                             // per step, mean
  double gameTouching = 0, gameAwake = 0;
};

// By then every sphere of the player's vehicle has turned dynamic (they do one frame after the launch).
constexpr size_t CountingStep = 10;

// The recorded steps in a plain world: each step's notes, then one solver step and the pose read-back.
Plain Replay(const bench::Recording& recording) {
  Plain p;
  bench::WorldReplay replay(recording);
  Clock::duration spent{};
  float sum = 0;
  long touching = 0, awake = 0, gameTouching = 0, gameAwake = 0;
  for (size_t i = 0; i < recording.steps.size(); ++i) {
    const bench::StepNotes& notes = recording.steps[i];
    const Clock::time_point start = Clock::now();
    replay.Apply(notes);
    sum += replay.Step(recording.settings.fixedStep);
    spent += Clock::now() - start;
    touching += bench::Touching(replay.world());
    awake += bench::Awake(replay.world());
    gameTouching += notes.touching;
    gameAwake += notes.awake;
    if (i == 0) {
      p.bodies = replay.BodyCount();
      p.joints = replay.JointCount();
    }
    if (i == CountingStep) {
      const btCollisionObjectArray& objects = replay.world().getCollisionObjectArray();
      for (int k = 0; k < objects.size(); ++k) {
        const btCollisionObject& o = *objects[k];
        p.triggers += !o.hasContactResponse();
        if (!btRigidBody::upcast(&o))
          ++p.statics;
        else if (o.isKinematicObject())
          ++p.kinematic;
        else
          ++p.dynamic;
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  p.stepSeconds = std::chrono::duration<double>(spent).count();
  const double steps = double(recording.steps.size());
  p.touching = double(touching) / steps;
  p.awake = double(awake) / steps;
  p.gameTouching = double(gameTouching) / steps;
  p.gameAwake = double(gameAwake) / steps;
  return p;
}

void Fights(benchmark::State& state, const std::string& script) {
  Files files(script);
  std::optional<bench::Recording> recording;
  const Fight recorded = Play(files, &recording);
  if (recorded.end == "none" || recorded.steps == 0) {
    state.SkipWithError("the fight reached no result");
    return;
  }
  for (auto _ : state) {
    const Fight fight = Play(files, nullptr);
    if (fight.endFrame != recorded.endFrame || fight.steps != recorded.steps || fight.end != recorded.end) {
      state.SkipWithError("the fight did not repeat: the recorded run ended elsewhere");
      return;
    }
    const Plain plain = Replay(*recording);
    state.SetIterationTime(fight.wallSeconds);

    const double steps = double(fight.steps);
    const double gameStep = fight.stepSeconds / steps, plainStep = plain.stepSeconds / steps;
    state.counters["game_s"] = fight.gameSeconds;
    state.counters["wall_s"] = fight.wallSeconds;
    state.counters["realtime_x"] = fight.gameSeconds / fight.wallSeconds;
    state.counters["game_step_us"] = gameStep * 1e6;
    state.counters["plain_step_us"] = plainStep * 1e6;
    state.counters["ratio"] = gameStep / plainStep;
    state.counters["plain_realtime_x"] = fight.gameSeconds / plain.stepSeconds;  // Bullet's steps alone
    state.counters["steps"] = steps;
    state.counters["bodies"] = double(plain.bodies);
    state.counters["dynamic"] = plain.dynamic;
    state.counters["kinematic"] = plain.kinematic;
    state.counters["static"] = plain.statics;
    state.counters["triggers"] = plain.triggers;
    state.counters["joints"] = double(plain.joints);
    state.counters["spheres"] = fight.spheres;
    state.counters["game_touching"] = plain.gameTouching;
    state.counters["plain_touching"] = plain.touching;
    state.counters["game_awake"] = plain.gameAwake;
    state.counters["plain_awake"] = plain.awake;
    state.SetLabel(fight.end + " at frame " + std::to_string(fight.endFrame) + ", driving from frame " +
                   std::to_string(fight.driveFrame));
  }
}

void FullFight(benchmark::State& state) { Fights(state, StandardScript()); }
void DensestFight(benchmark::State& state) { Fights(state, DenseScript()); }

}  // namespace

// A shared machine preempts now and then: five fights each, read the median rows.
BENCHMARK(FullFight)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true)->UseManualTime()->Unit(
    benchmark::kSecond);
BENCHMARK(DensestFight)
    ->Iterations(1)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
