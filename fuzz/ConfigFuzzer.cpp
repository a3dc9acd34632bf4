// The configuration file in the booted --dev game. The input is read as boot reads config.json (the record,
// then every level it names): refused, the error is an AssetError that names a file. Then it is written over
// the game's config.json and the game's file watch picks it up as it picks up a developer's edit; a file the
// check refused must be refused there too, and either way the game plays on: a level started, a stroke
// drawn, launched, a few frames driven with the chase, and torn down.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/game/LiveTuning.h"
#include "engine/core/AssetError.h"
#include "engine/core/Template.h"
#include "fuzz/BootedGame.h"
#include "fuzz/JsonMutator.h"
#include "game/core/Config.h"
#include "game/core/LevelCreator.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"

namespace {

namespace fs = std::filesystem;
using K = app::ScriptAction::Kind;

// What boot would say of the file: empty when it boots.
std::string BootCheck(fuzz::BootedGame& g, const fs::path& file) {
  const engine::TemplateLibrary checking(g.assets.string());
  try {
    game::Config config = game::Config::Load(file.string(), "config.json", &checking);
    for (const engine::TemplateRef& level : config.LevelPrefabs)
      game::LevelCreator::CheckLevel(g.host->scene(), level, &checking);
  } catch (const engine::AssetError& e) {
    if (e.file().empty()) std::abort();  // an error that names no file
    return e.what();
  }
  return "";
}

void Perform(fuzz::BootedGame& g, app::ScriptAction a) {
  a.frame = g.host->FrameIndex();
  g.host->Perform(std::move(a));
}

void Frames(fuzz::BootedGame& g, int n) {
  for (int i = 0; i < n; ++i) g.host->Frame(1.0f / 60.0f);
}

void Click(fuzz::BootedGame& g, const char* button) {
  app::ScriptAction a{};
  a.kind = K::Click;
  a.name = button;
  Perform(g, a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::BootedGame& g = fuzz::Game();
  const fs::path file = g.assets / "config.json";
  // The shipped file is a link; the game's own copy is written over from the first input on.
  if (fs::is_symlink(file)) fs::remove(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  // A stamp of its own for every input, so the watch sees a change even within one clock tick.
  static long inputs = 0;
  fs::last_write_time(file, fs::file_time_type(std::chrono::seconds(1'000'000 + ++inputs)));
  const std::string refused = BootCheck(g, file);

  g.host->PollReload();
  const app::LiveTuning* tuning = g.host->tuning();
  if (!tuning || tuning->lastFailed() != !refused.empty()) std::abort();  // the reload and boot disagree
  g.host->warnings().clear();

  game::ServiceLocator::SaveSystem()->GetSaveData().LevelIndex = 0;
  g.StartLevel();
  Frames(g, 2);
  Click(g, "startPlayButton");
  Frames(g, 2);
  app::ScriptAction stroke{};
  stroke.kind = K::DragWorld;
  stroke.path = {{0, 1.05f, -0.5f}, {0, 0.5f, -1.35f}, {0, 0.45f, 1.35f}};
  stroke.frames = 6;
  Perform(g, stroke);
  Frames(g, 8);
  Click(g, "startGameButton");
  app::ScriptAction chase{};
  chase.kind = K::Chase;
  chase.joystick = {0, 1};
  Perform(g, chase);
  Frames(g, 20);
  if (game::LevelPrefab* built = game::ServiceLocator::LevelCreator()->CurrentLevel())
    g.host->scene().DestroyImmediate(&built->gameObject());
  g.host->warnings().clear();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  static const fuzz::Vocabulary words = [] {
    fuzz::Vocabulary v{{"LevelPrefabs",
                        "TutorialType",
                        "MoveSpeed",
                        "RotateSpeed",
                        "MaxSliderValue",
                        "OffsetPositions",
                        "SpringForce",
                        "DampingForce",
                        "MinLimit",
                        "MaxLimit",
                        "DistanceBetweenSpawn",
                        "LineResolution",
                        "DelayBetweenPlay",
                        "TimeToShowFinishUI",
                        "CameraSpeed",
                        "IsCreatingEnemy",
                        "DelayBetweenChangeDirection",
                        "DelayBetweenChangeSpeed",
                        "LavaSpeed",
                        "AudioAssets",
                        "AudioMixer",
                        "AudioClip",
                        "AudioMixerGroup",
                        "Volume",
                        "Loop",
                        "MoveInfinitive"}};
    for (const char* dir : {"templates", "enemies", "levels", "sounds"})
      for (const auto& entry : fs::directory_iterator(fs::path(INKDERBY_ASSETS) / dir))
        v.strings.push_back(std::string(dir) + "/" + entry.path().filename().string());
    return v;
  }();
  return fuzz::MutateJson(data, size, maxSize, seed, words);
}
