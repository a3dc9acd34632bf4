// What the game sounds like, read from the event log: every hit of the fight and every button is a "sound"
// line, and the player's sound settings are kept from one start of the game to the next.
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/storage/SqliteStore.h"
#include "game/core/AudioEffects.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Damage.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

const char* OpenDrawing = R"({"frame":5,"click":"startPlayButton"}
)";
// The standard stroke from the body down past the rear spawner and along to the front one, then Go!.
const std::string StrokeAndGo = R"({"frame":10,"dragWorld":)" + StandardStroke + R"(,"frames":60}
{"frame":80,"click":"startGameButton"}
)";
constexpr long PlayingFrame = 80 + 180;  // Go! plus the 3 s settling delay

class SoundTest : public ScenarioTest {
 protected:
  static Json Foe(engine::Vec3 at) {
    return {{"template", "enemies/enemy1.json"},
            {"name", "Foe"},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {0, 90, 0}}};
  }
  /// How many times the effect `name` started in `frame`.
  static long Started(const Events& run, const std::string& name, long frame) {
    long n = 0;
    for (const auto& e : Of(run, "sound"))
      if (e["name"] == name && e["frame"] == frame) ++n;
    return n;
  }
};

std::string StoredEntry(const std::string& dataDir, const std::string& key) {
  engine::SqliteStore store(dataDir + "/progress.db");
  return store.Get(key).value_or("<absent>");
}

// Stands in for a sound card: not the headless device, so the game plays its effects into it, mixed on the
// host's clock as the headless one is.
class SpeakerStandIn : public engine::AudioDevice {
 public:
  explicit SpeakerStandIn(engine::AudioEngine& engine) : mixer_(engine) {}
  void Start() override { mixer_.Start(); }
  void Stop() override { mixer_.Stop(); }
  bool IsRunning() const override { return mixer_.IsRunning(); }
  void Advance(double seconds) override { mixer_.Advance(seconds); }
  std::string Name() const override { return "stand-in"; }
  const std::vector<float>& LastBlock() const { return mixer_.LastBlock(); }

 private:
  engine::SilentAudioDevice mixer_;
};

const char* DefaultSettings = R"({"muted":false,"music":0.9,"effects":0.8})";

/// The settings line's fields.
Json SettingsFields(const Json& line) {
  return {{"muted", line["muted"]}, {"music", line["music"]}, {"effects", line["effects"]}};
}

/// The (parameter, dB) of the "audio" lines, in order.
std::vector<std::pair<std::string, double>> MixerLevels(const Events& run) {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& e : ScenarioTest::Of(run, "audio")) out.emplace_back(e["parameter"], e["db"]);
  return out;
}

const std::vector<std::pair<std::string, double>> FirstFrameLevels = {
    {"MasterVolume", 0}, {"MusicVolume", -8}, {"EffectVolume", -16}};

}  // namespace

TEST_F(SoundTest, EveryHitOfTheFightSoundsInTheFrameItLands) {
  struct Case {
    const char* what;
    std::vector<Json> extra;
    std::string stroke;
    std::string type, key, value;  // the log line of the hit
    std::string sound;
  };
  const std::string rearOnly = R"({"frame":10,"dragWorld":[[0,1.05,-0.5],[0,0.5,-1.35]],"frames":40}
{"frame":80,"click":"startGameButton"}
)";
  const Json lava = {{"name", "Lava"},
                     {"layer", 12},
                     {"position", {0, 0.45, 0.3}},
                     {"components",
                      {{{"type", "RigidBody"}, {"isKinematic", true}},
                       {{"type", "BoxCollider"}, {"size", {1, 0.3, 0.5}}},
                       {{"type", "LavaMovement"}, {"_destinationPoint", {0, 0.45, 0.3}}}}}};
  const Case cases[] = {
      // An enemy parked across the lance's tip: its spheres there break at the launch...
      {"lance through spheres", {Foe({0.3f, 0, 1.9f})}, StrokeAndGo, "broken", "by", "weapon", "sphereBreak"},
      // ... and with its core there, the core dies.
      {"lance through the core", {Foe({-0.19f, 0, 1.9f})}, StrokeAndGo, "killed", "by", "weapon", "coreKill"},
      // A stroke that holds only the rear wheels: the front pair falls away at the launch.
      {"wheel lost", {}, rearOnly, "wheel", "removed", "Wheel", "wheelLost"},
      // A pool under the middle of the stroke burns the spheres lying in it once play begins.
      {"lava burn", {lava}, StrokeAndGo, "broken", "by", "lava", "lavaBurn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseWorkshopWith(c.extra);
    Events run = Run(std::string(OpenDrawing) + c.stroke, PlayingFrame + 30);
    long hits = 0;
    for (const auto& e : Of(run, c.type)) {
      if (e[c.key] != c.value) continue;
      ++hits;
      EXPECT_GE(Started(run, c.sound, e["frame"]), 1) << e.dump();
    }
    EXPECT_GT(hits, 0) << "no " << c.type << " line";
    // The launch's drop sounds once, the frame after the vehicle was let go; every press clicks.
    long playing = FrameOf(run, "phase", "phase", "Playing");
    EXPECT_EQ(Started(run, "launch", playing + 1), 1);
    EXPECT_EQ(Started(run, "button", 5) + Started(run, "button", 80), 2);
  }
}

TEST_F(SoundTest, TenSpheresBrokenInOneFrameStartTheCrunchAtMostAFewTimes) {
  // Two strokes, so the vehicle has spheres enough to lose ten at once.
  const std::string twoStrokes =
      std::string(OpenDrawing) + R"({"frame":10,"dragWorld":)" + StandardStroke + R"(,"frames":40}
{"frame":60,"dragWorld":[[0,1.45,0.4],[0,1.3,1.0],[0,2.1,1.0],[0,2.1,0.2]],"frames":40}
{"frame":110,"click":"startGameButton"}
)";
  long burst = -1, single = -1;
  size_t spheres = 0;
  Events run = RunUntil(twoStrokes, 400, false, [&](app::GameHost& h, const Events& log) {
    long playing = FrameOf(log, "phase", "phase", "Playing");
    if (playing < 0) return false;
    auto& connectors = game::ServiceLocator::InputController()->SphereConnectors;
    auto breakOne = [&] {
      for (auto& ref : connectors)
        if (game::SphereConnector* s = ref.Get(); s && !s->IsBreaking())
          return game::BreakSphere(*s, "weapon");
    };
    // Between frames the scene already counts the next one, which the lines get.
    if (h.FrameIndex() == playing + 4) {
      spheres = connectors.size();
      burst = h.FrameIndex();
      for (int i = 0; i < 10; ++i) breakOne();
    }
    if (h.FrameIndex() == playing + 6) {
      single = h.FrameIndex();
      breakOne();
    }
    return h.FrameIndex() > playing + 6;
  });
  ASSERT_GT(spheres, 10u);
  long broken = 0;
  for (const auto& e : Of(run, "broken")) broken += e["frame"] == burst;
  EXPECT_EQ(broken, 10);
  EXPECT_GE(Started(run, "sphereBreak", burst), 1);
  EXPECT_LE(Started(run, "sphereBreak", burst), 3);
  EXPECT_EQ(Started(run, "sphereBreak", single), 1) << "a later frame starts it afresh";
}

TEST_F(SoundTest, MutePressedIsStillOnWhenTheGameStartsAgainAndSoIsTheSoundTurnedBackOn) {
  const std::string toggle = R"({"frame":5,"click":"settingsButton"}
{"frame":6,"click":"muteButton"}
{"frame":7,"click":"settingsCloseButton"}
)";
  Events first = Run(toggle, 10);
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[1]["type"], "settings") << "named right after the session";
  EXPECT_EQ(SettingsFields(first[1]), Json::parse(DefaultSettings));
  const Json changed = Of(first, "settings").back();
  EXPECT_EQ(changed["frame"], 6);
  EXPECT_EQ(changed["muted"], true);
  EXPECT_EQ(MixerLevels(first).back(), (std::pair<std::string, double>{"MasterVolume", -80}));
  EXPECT_EQ(Started(first, "button", 5) + Started(first, "button", 6) + Started(first, "button", 7), 3);

  // A new game on the same data folder: muted from its first line, the mixer's first levels set as always
  // and the mute over them.
  Events second = Run(toggle, 10);
  ASSERT_GE(second.size(), 2u);
  EXPECT_EQ(second[1]["type"], "settings");
  EXPECT_EQ(second[1]["muted"], true);
  auto levels = MixerLevels(second);
  ASSERT_GE(levels.size(), 5u);
  EXPECT_EQ(std::vector(levels.begin(), levels.begin() + 3), FirstFrameLevels);
  EXPECT_EQ(levels[3], (std::pair<std::string, double>{"MasterVolume", -80}));
  EXPECT_EQ(levels.back(), (std::pair<std::string, double>{"MasterVolume", 0})) << "turned back on";

  Events third = Run("", 3);
  EXPECT_EQ(SettingsFields(third[1]), Json::parse(DefaultSettings));
  EXPECT_EQ(MixerLevels(third), FirstFrameLevels);
  EXPECT_EQ(StoredEntry(DataDir(), "Settings_KEY"),
            R"({"Muted":false,"MusicVolume":0.9,"EffectVolume":0.8})");
}

TEST_F(SoundTest, ABrokenSettingsEntryStartsWithTheDefaultsAndIsKeptAside) {
  const std::string progress =
      R"({"LevelIndex":2,"LevelSortIndex":2,"Money":100,"MoneyIncomeLevel":1,"BallSizeSpeedLevel":1,"HealthLevel":1,"IsTutorialComplete":false})";
  for (const std::string& text : {std::string("{not json"), std::string(R"({"Muted":"yes"})"),
                                  std::string(R"({"MusicVolume":7})"), std::string(200000, '[')}) {
    SCOPED_TRACE(text.substr(0, 30));
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    {
      engine::SqliteStore store(DataDir() + "/progress.db");
      store.Set("Settings_KEY", text);
      store.Set("SaveData_KEY", progress);
    }
    Events run = Run("", 3);
    ASSERT_GE(run.size(), 2u);
    EXPECT_EQ(SettingsFields(run[1]), Json::parse(DefaultSettings));
    EXPECT_EQ(MixerLevels(run), FirstFrameLevels);
    EXPECT_EQ(StoredEntry(DataDir(), "Settings_KEY.unreadable"), text);
    EXPECT_EQ(StoredEntry(DataDir(), "Settings_KEY"), text)
        << "nothing is written over it until the player changes a setting";
    ASSERT_FALSE(Of(run, "level").empty());
    EXPECT_EQ(Of(run, "level")[0]["levelIndex"], 2) << "the progress beside it is read as ever";
  }
}

TEST_F(SoundTest, TheSoundButtonIsOnTheStartScreenAndOverThePausePanel) {
  std::map<long, bool> shown;  // frame just played: the settings button shown
  float timeScaleWithPanel = -1;
  Events run = Run(std::string(OpenDrawing) + StrokeAndGo + R"({"frame":280,"click":"pauseButton"}
{"frame":285,"click":"settingsButton"}
{"frame":290,"click":"settingsCloseButton"})",
                   295, false, [&](app::GameHost& h) {
                     auto* ui = game::ServiceLocator::UIMediator();
                     engine::Button* button = ui ? ui->ButtonByName("settingsButton") : nullptr;
                     shown[h.FrameIndex() - 1] = button && button->gameObject().activeInHierarchy();
                     if (h.FrameIndex() - 1 == 287) timeScaleWithPanel = h.scene().time().timeScale;
                   });
  EXPECT_TRUE(shown[3]) << "the start screen";
  EXPECT_FALSE(shown[20]) << "drawing";
  EXPECT_FALSE(shown[275]) << "driving";
  EXPECT_TRUE(shown[283]) << "paused";
  EXPECT_FALSE(shown[287]) << "the panel open";
  EXPECT_EQ(timeScaleWithPanel, 0) << "the panel over the pause leaves the game paused";
  EXPECT_TRUE(shown[292]) << "back on the pause panel";
  EXPECT_EQ(FrameOf(run, "ui", "control", "settingsPanel"), 285);
}

// The keys act on the panel that is open: Return closes the sound panel (it pressed Start beneath it), and P
// does nothing under it (it resumed the fight beneath the open panel).
TEST_F(SoundTest, KeysUnderAnOpenSoundPanelCloseItAndTouchNothingBeneath) {
  struct Case {
    const char* label;
    std::string script;  // the panel opened on frame `open`, a key pressed 5 frames later
    long open;
    const char* key;
    bool panelClosedByKey;
  };
  const std::string paused = std::string(OpenDrawing) + StrokeAndGo + R"({"frame":280,"click":"pauseButton"}
)";
  const Case cases[] = {
      {"Return on the start screen", "", 3, "Return", true},
      {"Space over the pause panel", paused, 285, "Space", true},
      {"P over the pause panel", paused, 285, "P", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string script = c.script + "{\"frame\":" + std::to_string(c.open) +
                               ",\"click\":\"settingsButton\"}\n{\"frame\":" + std::to_string(c.open + 5) +
                               ",\"key\":\"" + c.key + "\",\"down\":true}";
    float timeScale = -1;
    Events run = Run(script, c.open + 10, false, [&](app::GameHost& h) {
      if (h.FrameIndex() - 1 == c.open + 8) timeScale = h.scene().time().timeScale;
    });
    const auto panel = Of(run, "ui");
    bool closed = false;
    for (const auto& e : panel)
      if (e["control"] == "settingsPanel" && e["active"] == false) closed = true;
    EXPECT_EQ(closed, c.panelClosedByKey);
    if (c.open == 3) {
      EXPECT_EQ(FrameOf(run, "event", "name", "OnPreparePhase"), -1)
          << "Start was not pressed beneath the panel";
    } else {
      EXPECT_EQ(timeScale, 0) << "the fight stays paused";
    }
  }
}

TEST_F(SoundTest, MuteOnTheCommandLineMutesThisRunWithoutStoringIt) {
  std::string output;
  ASSERT_EQ(RunCommand(std::string(INKDERBY_BINARY) +
                           " --headless --frames 2 --mute --events - --data-dir '" + DataDir() + "'",
                       dir_ / "out.txt", output),
            0)
      << output;
  EXPECT_NE(output.find(R"("type":"settings","muted":true,"music":0.9,"effects":0.8)"), std::string::npos)
      << output;
  EXPECT_NE(output.find(R"("parameter":"MasterVolume","db":-80.0)"), std::string::npos) << output;
  EXPECT_EQ(StoredEntry(DataDir(), "Settings_KEY"), "<absent>");
}

TEST_F(SoundTest, AnEffectIsHeardThroughTheEffectsGroupOnlyWithASoundOutputAndNotWhenMuted) {
  for (bool speaker : {false, true}) {
    SCOPED_TRACE(speaker ? "a sound output" : "headless");
    app::HostOptions o;
    o.headless = true;
    o.assetsDir = INKDERBY_ASSETS;
    app::GameHost host(o);
    SpeakerStandIn* out = nullptr;
    if (speaker)
      host.SetAudioDeviceFactory([&out](engine::AudioEngine& engine) {
        auto device = std::make_unique<SpeakerStandIn>(engine);
        out = device.get();
        return device;
      });
    host.Boot();
    for (int f = 0; f < 120; ++f) host.Frame(1.0f / 60);  // past the start jingle, which shares the group
    const int music = host.audio()->PlayingSourceCount();
    auto click = [&host](const char* button) {
      app::ScriptAction a{};
      a.kind = app::ScriptAction::Kind::Click;
      a.name = button;
      host.Perform(a);
    };
    click("settingsButton");
    host.Frame(1.0f / 60);
    engine::AudioLevels effects;
    ASSERT_TRUE(host.audio()->GetGroupLevels("Effects", effects));
    EXPECT_EQ(host.audio()->PlayingSourceCount(), music + (speaker ? 1 : 0));
    EXPECT_EQ(effects.peak > 0, speaker) << "the button's click";
    if (speaker) {
      ASSERT_NE(out, nullptr);
      click("muteButton");
      host.Frame(1.0f / 60);
      float loudest = 0;
      for (float v : out->LastBlock()) loudest = std::max(loudest, std::fabs(v));
      EXPECT_EQ(loudest, 0) << "muted, the output is silent while the mute's own click plays";
    }
    host.Shutdown();
  }
}
