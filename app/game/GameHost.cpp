#include "app/game/GameHost.h"

#include "app/game/Chase.h"
#include "app/game/LiveTuning.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/core/AssetError.h"
#include "engine/input/Joystick.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/services/DevCommands.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/storage/BrowserStore.h"
#include "engine/storage/OverlayStore.h"
#include "engine/storage/SqliteStore.h"
#include "engine/storage/StorageError.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/core/BootInstaller.h"
#include "game/core/Config.h"
#include "game/core/DeveloperOptions.h"
#include "game/core/GameManager.h"
#include "game/core/Platform.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/EnemyExport.h"
#include "game/ui/UIMediator.h"
#include "game/wiring/RegisterGameComponents.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "inkderby").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "inkderby").string();
  return "inkderby-data";
}

void RegisterOnce() {
  static bool done = false;
  if (!done) game::RegisterGameComponents();
  done = true;
}

}  // namespace

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() {
  try {
    Shutdown();
  } catch (const std::exception&) {
    // Only an owner that never called Shutdown gets here; it did not ask how the dump went.
  }
}

void GameHost::Boot() {
  RegisterOnce();
  if (options_.assetsDir.empty()) options_.assetsDir = INKDERBY_ASSETS_DIR;
  if (!fs::is_directory(options_.assetsDir))
    throw engine::AssetError(options_.assetsDir, "", "the assets folder does not exist");

  if (!options_.script.empty()) {
    script_ = Script::Load(options_.script, warnings_);
    CheckSession();
    // A recording's first screen is the window's, which the scene was built for.
    for (const ScriptAction& a : script_->actions())
      if (a.frame == 0 && a.kind == ScriptAction::Kind::Screen) {
        screen_ = a.screen;
        break;
      }
  }
  // A recording's replay plays on the progress it carries, and a headless run not told where its data
  // folder is (a test, a benchmark, a replay) starts from the first level: neither reads or changes
  // anyone's data folder. Both keep their progress and analytics in memory.
  const ScriptAction* session = script_ ? script_->session() : nullptr;
  inMemory_ = (session && session->session.saved) || (options_.headless && options_.dataDir.empty());
  if (!inMemory_) {
    if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir();
    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    if (!fs::is_directory(options_.dataDir))
      throw std::runtime_error(options_.dataDir + ": cannot create the data folder");
  }
  if (!options_.record.empty()) recorder_ = std::make_unique<InputRecorder>(options_.record);
  if (!options_.events.empty()) {
    if (options_.events != "-") {
      eventsFile_.open(options_.events, std::ios::trunc);
      if (!eventsFile_) throw std::runtime_error(options_.events + ": cannot write the event log");
    }
  }
  if (!options_.dumpScene.empty()) {
    dumpFile_.open(options_.dumpScene, std::ios::trunc);
    if (!dumpFile_) throw std::runtime_error(options_.dumpScene + ": cannot write the scene dump");
  }

  library_ = std::make_unique<engine::TemplateLibrary>(options_.assetsDir);
  OpenStore();
  if (recorder_) recorder_->Session(options_, store_->Get(game::SaveSystem::SaveKey));
  settings_ = std::make_unique<game::SettingsStore>(store_.get());
  settings_->Load();
  if (options_.mute) settings_->MuteThisRun();
  OpenAnalytics();
  devCommands_ = std::make_unique<engine::DevCommands>();

  scene_ = std::make_unique<engine::Scene>(options_.seed);
  engine::Scene& scene = *scene_;
  scene.time().fixedDeltaTime = 0.02f;
  scene.SetTemplates(library_.get());
  if (!options_.events.empty()) {
    std::ostream* out = options_.events == "-" ? &std::cout : &eventsFile_;
    scene.log().AddSink([out](const engine::EventLog::Line& line) { *out << line.dump() << '\n'; });
  }
  for (auto& sink : extraSinks_) scene.log().AddSink(sink);
  // First, so a log says which seed replays it (a window session draws its own).
  scene.log().Emit("session", {{"seed", options_.seed}});
  scene.log().Emit("settings", settings_->Current().LogFields());
  auto& physics = scene.AddSystem<engine::PhysicsSystem>();
  physics.LoadLayerMatrix(library_->FullPath("physics.json"), "physics.json");
  engine::Tweens(scene);
  engine::CameraRigSystem::Of(scene);
  engine::UiSystem::Install(scene).SetScreenSize(screen_);

  game::Platform& platform = game::Platform::Current();
  platform.store = store_.get();
  platform.analytics = analytics_.get();
  platform.social = analytics_.get();
  platform.devCommands = devCommands_.get();
  platform.settings = settings_.get();

  // What the command line puts over the configuration file, at boot and over every reloaded copy.
  auto overrides = [createEnemy = options_.createEnemy, level = options_.level](game::Config& config) {
    if (createEnemy) config.IsCreatingEnemy = true;
    if (!level.empty()) config.LevelPrefabs = {engine::TemplateRef{level}};
  };
  game::Config* liveConfig = nullptr;
  std::string configPath;
  library_->Instantiate(scene, {"scene.json"}, nullptr, [&](engine::GameObject& root) {
    auto* installer = root.GetComponentInChildren<game::BootInstaller>(true);
    if (!installer) throw engine::AssetError("scene.json", "", "the scene has no BootInstaller");
    if (!options_.level.empty() && !library_->Exists(options_.level))
      throw engine::AssetError(options_.level, "", "--level: no such template under " + library_->root());
    installer->InstallBindings(*library_, overrides);
    game::Config& config = installer->config();
    liveConfig = &config;
    configPath = installer->_config.path;
    const auto& mixer = installer->config().AudioAssets.AudioMixer;
    // Read as every other asset, so a bad value is named by file and field like theirs.
    audio_ = std::make_unique<engine::AudioEngine>(
        mixer.empty() ? engine::AudioMixer()
                      : engine::AudioMixer::FromJson(
                            engine::ReadJsonFile(library_->FullPath(mixer.path), mixer.path), mixer.path));
    platform.audio = audio_.get();
    if (!audioDevice_ && audioDeviceFactory_) {
      try {
        audioDevice_ = audioDeviceFactory_(*audio_);
      } catch (const std::exception& e) {
        warnings_.push_back(std::string("no sound output (") + e.what() + "); playing silently");
      }
      if (audioDevice_) audioDevice_->Start();
    }
    if (!audioDevice_) {
      audioDevice_ = std::make_unique<engine::SilentAudioDevice>(*audio_);
      audioDevice_->Start();
    }
    platform.audible = !dynamic_cast<engine::SilentAudioDevice*>(audioDevice_.get());
  });
  developerOptions_ = std::make_unique<game::DeveloperOptions>();
  developerOptions_->RegisterWith(*devCommands_);
  enemyExport_ = std::make_unique<game::EnemyExport>(scene);
  enemyExport_->RegisterWith(*devCommands_);
  // The hints overlay the running game; its driver cycles through them on its own.
  if (options_.tutorial) library_->Instantiate(scene, {"tutorial/tutorial.json"});
  SetScreenSize(screen_);
  if (script_) CheckScript();
  if (options_.dev && liveConfig) {
    tuning_ = std::make_unique<LiveTuning>(scene, *library_, *liveConfig, configPath, overrides);
    enemyExport_->SetWriteThrough([this](const std::string& relative, const std::function<void()>& write) {
      if (tuning_)
        tuning_->OwnWrite(relative, write);
      else
        write();
    });
    if (recorder_)
      tuning_->RefuseReloads(
          "the session is recorded (--record) and its replay would play the files as they were at the start; "
          "restart the game to play them");
  }
}

void GameHost::PollReload() {
  if (tuning_ && tuning_->Poll() && tuning_->lastFailed())
    warnings_.push_back("reload: " + tuning_->lastReport());
}

void GameHost::ScriptFail(const ScriptAction& a, const std::string& what) const {
  throw ScriptError(options_.script + ":" + std::to_string(a.line) + ": " + what);
}

void GameHost::CheckScript() const {
  // Against what this boot built and registered, so a bad name late in the script stops the run before it
  // starts rather than when (or if) its frame comes.
  for (const ScriptAction& a : script_->actions())
    if (std::string why = Refusal(a); !why.empty()) ScriptFail(a, why);
}

std::string GameHost::Refusal(const ScriptAction& a) const {
  game::UIMediator* ui = game::ServiceLocator::UIMediator();
  if (a.kind == ScriptAction::Kind::Click && !(ui && ui->ButtonByName(a.name)))
    return "no button named \"" + a.name + "\"";
  if (a.kind == ScriptAction::Kind::Console && !devCommands_->Has(a.name.substr(0, a.name.find(' '))))
    return "unknown console command \"" + a.name + "\"";
  return "";
}

void GameHost::CheckSession() const {
  const ScriptAction* a = script_->session();
  if (!a) return;
  const ScriptSession& s = a->session;
  std::string differs;
  auto check = [&](bool same, const std::string& option) {
    if (!same) differs += (differs.empty() ? "" : ", ") + option;
  };
  if (s.fps) check(*s.fps == options_.fps, "--fps " + std::to_string(*s.fps));
  if (s.seed) check(*s.seed == options_.seed, "--seed " + std::to_string(*s.seed));
  if (s.dev) check(*s.dev == options_.dev, *s.dev ? "--dev" : "no --dev");
  if (s.tutorial) check(*s.tutorial == options_.tutorial, *s.tutorial ? "--tutorial" : "no --tutorial");
  if (s.createEnemy)
    check(*s.createEnemy == options_.createEnemy, *s.createEnemy ? "--create-enemy" : "no --create-enemy");
  if (s.level) check(*s.level == options_.level, s.level->empty() ? "no --level" : "--level " + *s.level);
  if (!differs.empty())
    ScriptFail(*a, "the recorded session played with " + differs + "; replay it with the same options");
}

void GameHost::OpenStore() {
  // A recording carries the progress it started from: its replay plays on that, wherever it runs, and leaves
  // the data folder's progress alone.
  if (const ScriptAction* a = script_ ? script_->session() : nullptr; a && a->session.saved) {
    store_ = std::make_unique<engine::OverlayStore>();
    if (const auto& saved = *a->session.saved) store_->Set(game::SaveSystem::SaveKey, *saved);
    return;
  }
  if (inMemory_) {
    store_ = std::make_unique<engine::OverlayStore>();
    return;
  }
#ifdef __EMSCRIPTEN__
  // In the browser progress lives in the page's storage; a page that may not keep any still plays.
  try {
    store_ = std::make_unique<engine::BrowserStore>();
  } catch (const engine::StoreUnavailable& e) {
    store_ = std::make_unique<engine::OverlayStore>();
    warnings_.push_back(std::string(e.what()) + "; playing on, but progress will not be kept");
  }
  return;
#endif
  const fs::path file = fs::path(options_.dataDir) / "progress.db";
  try {
    store_ = std::make_unique<engine::SqliteStore>(file);
    return;
  } catch (const engine::StoreUnavailable& e) {
    // Locked past the wait, or a folder that cannot be written: playing beats refusing to start. What is
    // stored is read without a lock; this run's progress stays in memory and the file is left as it was.
    std::unique_ptr<engine::KeyValueStore> stored;
    std::error_code ec;
    if (fs::exists(file, ec))
      stored = std::make_unique<engine::SqliteStore>(file, engine::SqliteStore::Access::ReadOnly);
    store_ = std::make_unique<engine::OverlayStore>(std::move(stored));
    warnings_.push_back(std::string(e.what()) + "; playing on, but progress will not be kept");
  }
}

void GameHost::OpenAnalytics() {
  if (inMemory_) {
    analytics_ = std::make_unique<engine::LocalAnalytics>(std::nullopt);
    return;
  }
  try {
    analytics_ = std::make_unique<engine::LocalAnalytics>(
        options_.dataDir, nullptr,
        [this](const std::string& why) { warnings_.push_back(why + "; playing on without analytics"); });
  } catch (const std::exception& e) {
    // Not worth refusing to play for: the game reports nothing to anyone but this file.
    warnings_.push_back(std::string(e.what()) + "; playing without analytics");
  }
}

void GameHost::SetAudioDevice(std::unique_ptr<engine::AudioDevice> device) {
  audioDevice_ = std::move(device);
}

void GameHost::SetScreenSize(engine::Vec2 pixels) {
  screen_ = pixels;
  if (!scene_) return;
  if (auto* ui = scene_->GetService<engine::UiSystem>()) ui->SetScreenSize(pixels);
  if (auto* cam = scene_->GetService<engine::Camera>()) cam->SetScreenSize(pixels);
}

void GameHost::SetDevicePointer(engine::Vec2 position, bool held) {
  pointer_ = position;
  pointerHeld_ = held;
}

void GameHost::SetDeviceFocus(bool focused, bool lostMeanwhile) {
  if (lostMeanwhile && focused && deviceFocused_) SetDeviceFocus(false);
  if (focused == deviceFocused_) return;
  deviceFocused_ = focused;
  // A hidden tab or a window in the background plays no music over whatever the player went to.
  if (audioDevice_) focused ? audioDevice_->Start() : audioDevice_->Stop();
  SetDeviceKey(FocusLostKey, !focused);
}

// Kept until Frame has begun the input's frame: set at once, the press edge would be cleared
// before the game reads it.
void GameHost::SetDeviceKey(const std::string& key, bool held) { deviceKeys_.emplace_back(key, held); }

long GameHost::DefaultFrames() const {
  constexpr long Frames = 600;
  if (!Replaying() || script_->actions().empty()) return Frames;
  for (const ScriptAction& a : script_->actions())
    if (a.kind == ScriptAction::Kind::Quit) return a.frame + 1;
  return script_->actions().back().frame + Frames;
}

bool GameHost::RunDevCommand(const std::string& command) {
  if (recorder_) recorder_->Console(FrameIndex(), command);
  return devCommands_->Run(command);
}

std::optional<engine::Vec2> GameHost::WorldToScreen(engine::Vec3 world) const {
  auto* cam = scene_->GetService<engine::Camera>();
  if (!cam) return std::nullopt;
  engine::ScreenPoint sp = cam->WorldToScreenPoint(world);
  if (!sp.inFront) return std::nullopt;
  return sp.pixels;
}

void GameHost::Click(const ScriptAction& a) {
  game::UIMediator* ui = game::ServiceLocator::UIMediator();
  engine::Button* button = ui ? ui->ButtonByName(a.name) : nullptr;
  if (!button) ScriptFail(a, "no button named \"" + a.name + "\"");
  button->Click();  // a hidden button does nothing, as on a screen
}

void GameHost::ApplyScript() {
  engine::Input& input = scene_->input();
  for (const std::string& k : keysToRelease_) input.SetKey(k, false);
  keysToRelease_.clear();

  if (dragStep_ < drag_.size()) {
    pointer_ = drag_[dragStep_++];
    pointerHeld_ = true;
  } else if (!drag_.empty()) {
    drag_.clear();
    dragStep_ = 0;
    pointerHeld_ = false;
  }

  if (script_) {
    const auto& actions = script_->actions();
    long frame = FrameIndex();
    while (nextAction_ < actions.size() && actions[nextAction_].frame <= frame) Apply(actions[nextAction_++]);
  }
  std::vector<ScriptAction> performed = std::move(performed_);
  performed_.clear();
  for (const ScriptAction& a : performed) Apply(a);
}

void GameHost::Apply(const ScriptAction& a) {
  engine::Input& input = scene_->input();
  using K = ScriptAction::Kind;
  switch (a.kind) {
    case K::Click:
      Click(a);
      break;
    case K::Pointer:
      pointer_ = engine::TopLeftToPixels(a.point, ScriptScreen, screen_);
      pointerHeld_ = a.down;
      drag_.clear();
      break;
    case K::Drag:
    case K::DragWorld: {
      std::vector<engine::Vec2> pts;
      for (engine::Vec3 p : a.path) {
        if (a.kind == K::Drag) {
          pts.push_back(engine::TopLeftToPixels({p.x, p.y}, ScriptScreen, screen_));
        } else if (auto s = WorldToScreen(p)) {
          pts.push_back(*s);
        } else {
          warnings_.push_back(options_.script + ":" + std::to_string(a.line) +
                              ": a dragWorld point is behind the camera; point skipped");
        }
      }
      if (pts.empty()) break;
      // K samples along the path, evenly spaced by length, then a release on the frame after.
      std::vector<float> along{0};
      for (size_t i = 1; i < pts.size(); ++i) along.push_back(along.back() + (pts[i] - pts[i - 1]).Length());
      drag_.clear();
      // The samples move forward along the path, so the segment search carries on from the last one: a long
      // path drawn over many frames stays linear (restarting it made a million-frame drag take seconds).
      size_t s = 1;
      for (int i = 0; i < a.frames; ++i) {
        float d = a.frames == 1 ? 0 : along.back() * float(i) / float(a.frames - 1);
        while (s < pts.size() && along[s] < d) ++s;
        if (s >= pts.size()) {
          drag_.push_back(pts.back());
          continue;
        }
        float seg = along[s] - along[s - 1];
        float t = seg > 0 ? (d - along[s - 1]) / seg : 0;
        drag_.push_back(pts[s - 1] + (pts[s] - pts[s - 1]) * t);
      }
      dragStep_ = 0;
      pointer_ = drag_[dragStep_++];
      pointerHeld_ = true;
      break;
    }
    case K::Joystick:
      joystick_ = a.joystick;
      chaseThrottle_.reset();
      break;
    case K::Chase:
      chaseThrottle_ = a.joystick.y;
      chaser_.Reset();
      break;
    case K::Key:
      if (a.keyTap) {
        input.SetKey(a.name, true);
        keysToRelease_.push_back(a.name);
      } else {
        input.SetKey(a.name, a.down);
      }
      break;
    case K::Console: {
      bool known = false;
      try {
        known = devCommands_->Run(a.name);
      } catch (const game::ExportError& e) {
        ScriptFail(a, e.what());
      }
      if (!known) ScriptFail(a, "unknown console command \"" + a.name + "\"");
      break;
    }
    case K::TimeScale:
      scene_->time().timeScale = a.timeScale;
      break;
    case K::Quit:
      quit_ = true;
      break;
    case K::Screen:
      SetScreenSize(a.screen);
      break;
    case K::Stick:
      deviceStick_ = a.joystick;
      break;
    case K::Session:
      break;  // checked and applied at boot
  }
}

namespace {

bool Shown(const engine::Button* b) { return b && b->gameObject().activeInHierarchy(); }

bool AnyWentDown(const engine::Input& input, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (input.KeyWentDown(k)) return true;
  return false;
}

float Axis(const engine::Input& input, const char* negative, const char* positive) {
  std::string pad = "Pad ";
  return float(input.KeyHeld(positive) || input.KeyHeld(pad + positive)) -
         float(input.KeyHeld(negative) || input.KeyHeld(pad + negative));
}

}  // namespace

// Desktop habits: the arrows (and a controller's stick or cross) steer as the on-screen joystick does;
// Return, Space or the controller's A press the screen's main button; P or Start pauses and resumes. Keys
// come from the device or the script alike, so scripts can play this way too.
void GameHost::ApplyDesktopControls() {
  engine::Input& input = scene_->input();
  engine::Vec2 stick = deviceStick_ + engine::Vec2{Axis(input, "Left", "Right"), Axis(input, "Down", "Up")};
  stick = {std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)};
  bool steer = stick.x != 0 || stick.y != 0;
  if (steer || keysSteer_)
    scene_->ForEach<engine::Joystick>([&](engine::Joystick& j) {
      if (steer)
        j.SetDirection(stick);
      else
        j.Release();
    });
  keysSteer_ = steer;

  game::UIMediator* ui = game::ServiceLocator::UIMediator();
  if (!ui) return;
  if (AnyWentDown(input, {"Return", "Space", "Pad A"}))
    for (const char* name :
         {"unPauseButton", "nextLevelButton", "restartLevelButton", "startPlayButton", "startGameButton"})
      if (engine::Button* b = ui->ButtonByName(name); Shown(b)) {
        b->Click();
        break;
      }
  // Gone from the player's sight, a fight stands still; the panel is there on the way back.
  if (input.KeyWentDown(FocusLostKey))
    if (engine::Button* b = ui->ButtonByName("pauseButton"); Shown(b)) b->Click();
  if (AnyWentDown(input, {"P", "Pad Start"}))
    for (const char* name : {"pauseButton", "unPauseButton"})
      if (engine::Button* b = ui->ButtonByName(name); Shown(b)) {
        b->Click();
        break;
      }
}

void GameHost::Frame(float seconds) {
  engine::Scene& scene = *scene_;
  engine::Input& input = scene.input();
  input.BeginFrame();
  if (recorder_)
    recorder_->Frame({FrameIndex(), screen_, pointer_, pointerHeld_, deviceStick_, &deviceKeys_});
  ApplyScript();
  if (quit_) {
    FlushEvents();
    return;
  }
  input.SetPointer(pointer_, pointerHeld_);
  for (const auto& [key, held] : deviceKeys_) input.SetKey(key, held);
  deviceKeys_.clear();
  if (chaseThrottle_) joystick_ = chaser_.Stick(scene, *chaseThrottle_).value_or(engine::Vec2{});
  if (joystick_) scene.ForEach<engine::Joystick>([&](engine::Joystick& j) { j.SetDirection(*joystick_); });
  ApplyDesktopControls();
  // The UI takes the pointer first; what it takes, the game's frame does not see.
  if (auto* ui = scene.GetService<engine::UiSystem>()) ui->ProcessInput();
  if (options_.dev)
    if (game::GameManager* gm = game::ServiceLocator::GameManager()) gm->Tick();
  scene.RunFrame(seconds);
  if (audioDevice_) audioDevice_->Advance(seconds);
  FlushEvents();
}

void GameHost::FlushEvents() {
  // Each frame's lines reach the file with the frame, so a run killed outright keeps the log up to its end.
  if (eventsFile_.is_open()) eventsFile_.flush();
  if (options_.events == "-") std::cout.flush();
}

void GameHost::Shutdown() {
  if (!scene_) return;
  const bool recordFailed = recorder_ && !recorder_->End(FrameIndex());
  recorder_.reset();
  bool dumpFailed = false;
  if (dumpFile_.is_open()) {
    dumpFile_ << engine::DumpScene(*scene_).dump(2) << '\n';
    dumpFile_.close();
    dumpFailed = dumpFile_.fail();
  }
  tuning_.reset();
  developerOptions_.reset();
  enemyExport_.reset();
  scene_.reset();
  game::ServiceLocator::Reset();
  if (audioDevice_) audioDevice_->Stop();
  audioDevice_.reset();
  game::Platform::Current() = {};
  audio_.reset();
  if (eventsFile_.is_open()) eventsFile_.flush();
  std::cout.flush();
  if (dumpFailed) throw std::runtime_error(options_.dumpScene + ": cannot write the scene dump");
  if (recordFailed) throw std::runtime_error(options_.record + ": cannot write the recording");
}

}  // namespace app
