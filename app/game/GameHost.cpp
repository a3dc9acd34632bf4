#include "app/game/GameHost.h"

#include "app/game/ChallengePlay.h"
#include "app/game/LiveTuning.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/core/AssetError.h"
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
#include "game/core/Replays.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/EnemyExport.h"
#include "game/ui/UIMediator.h"
#include "game/wiring/RegisterGameComponents.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// An empty variable counts as unset. With only HOME=/home/user the result is
// /home/user/.local/share/inkderby; with neither variable it is a folder relative to the working
// directory.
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
  // Set after the call, so a registration that throws is tried again by the next Boot.
  done = true;
}

}  // namespace

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() {
  // Destructors are noexcept by default: an exception leaving this one would end the process
  // through std::terminate.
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

  if (!options_.challenge.empty()) ReadChallenge();
  if (!options_.script.empty()) {
    player_.Load(options_.script, warnings_);
    player_.CheckSession(options_);
    // A recording's first screen is the window's, which the scene was built for.
    for (const ScriptAction& a : player_.script()->actions())
      if (a.frame == 0 && a.kind == ScriptAction::Kind::Screen) {
        screen_ = a.screen;
        break;
      }
  }
  // A recording's replay plays on the progress it carries, and a headless run not told where its data
  // folder is (a test, a benchmark, a replay) starts from the first level: neither reads or changes
  // anyone's data folder. Both keep their progress and analytics in memory.
  const ScriptAction* session = player_.session();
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
  if (challenge_) PlaceChallenge();
  if (recorder_)
    recorder_->Session(options_, store_->Get(game::SaveSystem::SaveKey),
                       store_->Get(game::SettingsStore::Key));
  settings_ = std::make_unique<game::SettingsStore>(store_.get());
  settings_->Load();
  const ScriptAction* recorded = player_.session();
  if (options_.mute || (recorded && recorded->session.mute.value_or(false))) settings_->MuteThisRun();
  OpenAnalytics();
  devCommands_ = std::make_unique<engine::DevCommands>();

  scene_ = std::make_unique<engine::Scene>(options_.seed);
  engine::Scene& scene = *scene_;
  scene.time().fixedDeltaTime = 0.02f;
  scene.SetDrawn(!options_.headless);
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
  platform.seed = options_.seed;
#ifndef __EMSCRIPTEN__
  // A page's files are gone when it closes: there the challenge leaves as a link (the challenge sink).
  if (!inMemory_) platform.challengeFolder = (fs::path(options_.dataDir) / game::Challenge::Folder).string();
#endif
  platform.challengeExported = challengeSink_;
  if (challenge_) {
    platform.challengeLevel = challenge_->level;
    platform.challengeName = challenge_->name;
  }

  // What the command line puts over the configuration file, at boot and over every reloaded copy.
  auto overrides = [createEnemy = options_.createEnemy, level = options_.level, challenge = challenge_,
                    file = options_.challenge](game::Config& config) {
    if (createEnemy) config.IsCreatingEnemy = true;
    if (!level.empty()) config.LevelPrefabs = {engine::TemplateRef{level}};
    // A challenge names its level twice, so that one made for another list of levels is not played as this
    // one.
    if (challenge) {
      const auto& levels = config.LevelPrefabs;
      const size_t i = size_t(challenge->levelNumber - 1);
      if (i >= levels.size() || levels[i].path != challenge->level)
        throw engine::AssetError(file, "/level",
                                 challenge->level + " is not level " +
                                     std::to_string(challenge->levelNumber) + " of this game" +
                                     (i < levels.size() ? " (that is " + levels[i].path + ")" : ""));
    }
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
  player_.Check(*this);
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

void GameHost::ReadChallenge() {
  const std::string& file = options_.challenge;
  challenge_ = game::Challenge::Read(file);
  options_.seed = challenge_->seed;
  if (!engine::TemplateLibrary(options_.assetsDir).Exists(challenge_->level))
    throw engine::AssetError(file, "/level/path", "no level \"" + challenge_->level + "\" in this game");
  challenger_ = BuildChallenger(*challenge_, options_.assetsDir, file);
}

void GameHost::PlaceChallenge() {
  const std::string& file = options_.challenge;
  library_->Give(ChallengerTemplate, std::move(challenger_));
  library_->Give(challenge_->level, ChallengeLevel(*library_, challenge_->level, ChallengerTemplate, file));
  // The challenge is played as its level, on progress kept in memory: a win moves no saved level on and
  // writes no analytics of the level (OpenAnalytics), whatever the player's own progress is.
  store_ = ChallengeStore(std::move(store_), challenge_->levelNumber);
}

void GameHost::PollReload() {
  // The order of the tests matters: lastFailed is asked only when this Poll returned true, so an
  // old failure is not added to the warnings again at every call.
  if (tuning_ && tuning_->Poll() && tuning_->lastFailed())
    warnings_.push_back("reload: " + tuning_->lastReport());
}

// Returns why an action cannot work, or an empty string when it raises no objection. Without a
// UIMediator every click is refused.
std::string GameHost::Refusal(const ScriptAction& a) const {
  game::UIMediator* ui = game::ServiceLocator::UIMediator();
  if (a.kind == ScriptAction::Kind::Click && !(ui && ui->ButtonByName(a.name)))
    return "no button named \"" + a.name + "\"";
  // Just the word before the first space is the command's name: "give 3" looks up "give". With no
  // space, find returns npos and substr takes the whole text.
  if (a.kind == ScriptAction::Kind::Console && !devCommands_->Has(a.name.substr(0, a.name.find(' '))))
    return "unknown console command \"" + a.name + "\"";
  return "";
}

void GameHost::OpenStore() {
  // A recording carries the progress it started from: its replay plays on that, wherever it runs, and leaves
  // the data folder's progress alone.
  if (const ScriptAction* a = player_.session(); a && a->session.saved) {
    store_ = std::make_unique<engine::OverlayStore>();
    if (const auto& saved = *a->session.saved) store_->Set(game::SaveSystem::SaveKey, *saved);
    if (a->session.settings && *a->session.settings)
      store_->Set(game::SettingsStore::Key, **a->session.settings);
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
  if (inMemory_ || challenge_) {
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
  // To be used by Boot the device must be set before it. Boot starts the devices it makes itself
  // but neither replaces nor starts this one.
  audioDevice_ = std::move(device);
}

void GameHost::SetScreenSize(engine::Vec2 pixels) {
  screen_ = pixels;
  // Before Boot the size is just remembered; Boot hands it on once the scene stands.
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

bool GameHost::RunDevCommand(const std::string& command) {
  // Noted before it runs, so the recording holds the command even if running it throws.
  if (recorder_) recorder_->Console(FrameIndex(), command);
  return devCommands_->Run(command);
}

void GameHost::Frame(float seconds) {
  engine::Scene& scene = *scene_;
  engine::Input& input = scene.input();
  input.BeginFrame();
  if (recorder_)
    recorder_->Frame({FrameIndex(), screen_, pointer_, pointerHeld_, deviceStick_, &deviceKeys_});
  player_.Play(*this);
  if (player_.QuitRequested()) {
    FlushEvents();
    return;
  }
  game::Replays* replays = scene.GetService<game::Replays>();
  if (replays) replays->BetweenFrames();
  if (!replays || !replays->Playing()) {
    input.SetPointer(pointer_, pointerHeld_);
    for (const auto& [key, held] : deviceKeys_) input.SetKey(key, held);
    deviceKeys_.clear();
    player_.Steer(scene);
    desktop_.Apply(scene, deviceStick_);
    // The UI takes the pointer first; what it takes, the game's frame does not see.
    if (auto* ui = scene.GetService<engine::UiSystem>()) ui->ProcessInput();
    if (options_.dev)
      if (game::GameManager* gm = game::ServiceLocator::GameManager()) gm->Tick();
  }
  // A replay under way, or one a press of Replay or Watch just started: the frame is the record's.
  if (replays && replays->Playing())
    ReplayFrames(*replays);
  else
    scene.RunFrame(seconds);
  replayPressHeld_ = pointerHeld_;
  if (audioDevice_) audioDevice_->Advance(seconds);
  FlushEvents();
}

void GameHost::ReplayFrames(game::Replays& replays) {
  engine::Scene& scene = *scene_;
  // The game plays from the record: the player's pointer, keys and stick reach nothing, and a tap only
  // speeds the replay up.
  deviceKeys_.clear();
  if (pointerHeld_ && !replayPressHeld_) replays.Tap();
  const int frames = replays.FramesNow();
  for (int i = 0; i < frames && replays.Playing(); ++i) {
    if (i > 0) scene.input().BeginFrame();
    scene.input().SetPointer(pointer_, false);
    scene.RunFrame(replays.NextFrame());
  }
}

void GameHost::FlushEvents() {
  // Each frame's lines reach the file with the frame, so a run killed outright keeps the log up to its end.
  if (eventsFile_.is_open()) eventsFile_.flush();
  if (options_.events == "-") std::cout.flush();
}

void GameHost::Shutdown() {
  // Makes a second call do nothing, which lets the destructor follow an explicit Shutdown.
  if (!scene_) return;
  // Failures are kept as flags and thrown at the very end, so that a bad recording or dump does
  // not cut the teardown short.
  const bool recordFailed = recorder_ && !recorder_->End(FrameIndex());
  recorder_.reset();
  bool dumpFailed = false;
  // Needs the scene alive. The stream buffers its writes, so a full disk may show only at close;
  // the state is therefore read after it.
  if (dumpFile_.is_open()) {
    dumpFile_ << engine::DumpScene(*scene_).dump(2) << '\n';
    dumpFile_.close();
    dumpFailed = dumpFile_.fail();
  }
  // These were built on the scene, so they go before it. The store, the audio engine and the
  // Platform pointers are still in place while the scene's objects are destroyed.
  tuning_.reset();
  developerOptions_.reset();
  enemyExport_.reset();
  scene_.reset();
  game::ServiceLocator::Reset();
  // The device was built on *audio_, so it is stopped and destroyed before the engine.
  if (audioDevice_) audioDevice_->Stop();
  audioDevice_.reset();
  // Clears the pointers into this host, so a later host in the same process starts with none left
  // over.
  game::Platform::Current() = {};
  audio_.reset();
  if (eventsFile_.is_open()) eventsFile_.flush();
  std::cout.flush();
  // If both writes failed, this one is reported and the recording's failure is not.
  if (dumpFailed) throw std::runtime_error(options_.dumpScene + ": cannot write the scene dump");
  if (recordFailed) throw std::runtime_error(options_.record + ": cannot write the recording");
}

}  // namespace app
