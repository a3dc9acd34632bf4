// A session played in a window on device input and recorded with --record replays headless to the same event
// log, line for line. Skips, saying why, where no OpenGL 3.3 context can be made.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game/GameHost.h"
#include "app/game/Windowed.h"
#include "engine/camera/Camera.h"
#include "engine/storage/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"
#include "game/ui/UIMediator.h"
#include "tests/support/ScratchDir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Device events as SDL delivers them, queued for the window's next poll. Window coordinates: top-left origin.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void Mouse(Uint32 type, engine::Vec2 at, engine::Vec2 screen) {
  SDL_Event e{};
  e.type = type;
  int x = int(at.x), y = int(screen.y - at.y);
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  Push(e);
}

void Finger(Uint32 type, engine::Vec2 at, engine::Vec2 screen) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = 1;
  e.tfinger.x = at.x / screen.x;  // normalised, so the game sees fractional pixels
  e.tfinger.y = 1 - at.y / screen.y;
  Push(e);
}

void Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  Push(e);
}

engine::Vec2 ButtonCentre(const char* name) {
  engine::Button* b = game::ServiceLocator::UIMediator()->ButtonByName(name);
  return b->gameObject().GetComponent<engine::RectTransform>()->ComputeScreenRect().Center();
}

class RecordReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(dir_ / "window");
  }

  HostOptions Options(const std::string& data) const {
    HostOptions o;
    o.assetsDir = INKDERBY_ASSETS;
    o.dataDir = (dir_ / data).string();
    o.dev = true;  // W wins the level, so the log ends with a completion and a save
    o.seed = 5;
    return o;
  }

  ScratchDir dir_;
};

TEST_F(RecordReplay, AWindowedSessionReplaysHeadlessToTheSameEventLog) {
  // The session starts from saved progress (level 2), which the replay's empty data folder does not have.
  const std::string saved = R"({"LevelIndex":1,"LevelSortIndex":1})";
  engine::SqliteStore(dir_ / "window" / "progress.db").Set(game::SaveSystem::SaveKey, saved);
  // And from the player's own sound settings, run muted: the replay's log names the same settings.
  engine::SqliteStore(dir_ / "window" / "progress.db")
      .Set(game::SettingsStore::Key, R"({"Muted":false,"MusicVolume":0.3,"EffectVolume":0.5})");

  HostOptions o = Options("window");
  o.mute = true;
  o.record = (dir_ / "session.jsonl").string();
  o.width = 300, o.height = 500;  // not the reference screen's size or shape
  o.frames = 330;
  std::vector<std::string> window, replay;
  std::vector<engine::Vec2> stroke;
  const engine::Vec2 screen{300, 500};
  try {
    GameHost host(o);
    host.AddEventSink([&](const engine::EventLog::Line& l) { window.push_back(l.dump()); });
    int code = RunWindowed(host, [&](GameHost& h) {
      const long f = h.FrameIndex();
      if (f == 5) Mouse(SDL_MOUSEMOTION, ButtonCentre("startPlayButton"), screen);
      if (f == 6) Mouse(SDL_MOUSEBUTTONDOWN, ButtonCentre("startPlayButton"), screen);
      if (f == 8) Mouse(SDL_MOUSEBUTTONUP, ButtonCentre("startPlayButton"), screen);
      if (f == 20) {
        // From the body down to the rear wheel and across to the front one, drawn with a finger.
        auto* cam = h.scene().GetService<engine::Camera>();
        engine::Vec2 a = cam->WorldToScreenPoint({0, 1.25f, 0}).pixels,
                     b = cam->WorldToScreenPoint({0, 0.5f, -1.15f}).pixels,
                     c = cam->WorldToScreenPoint({0, 0.5f, 1.15f}).pixels;
        for (int i = 0; i <= 13; ++i) stroke.push_back(a + (b - a) * (float(i) / 13));
        for (int i = 1; i <= 27; ++i) stroke.push_back(b + (c - b) * (float(i) / 27));
      }
      if (f >= 20 && f <= 60)
        Finger(f == 20 ? SDL_FINGERDOWN : SDL_FINGERMOTION, stroke[size_t(f - 20)], screen);
      if (f == 61) Finger(SDL_FINGERUP, stroke.back(), screen);
      if (f == 70) Key(SDL_KEYDOWN, SDLK_RETURN);  // Go!
      if (f == 71) Key(SDL_KEYUP, SDLK_RETURN);
      if (f == 250) Key(SDL_KEYDOWN, SDLK_UP);
      if (f == 290) {
        // A tap inside one frame still reaches the game, spread over two.
        Key(SDL_KEYDOWN, SDLK_LEFT);
        Key(SDL_KEYUP, SDLK_LEFT);
      }
      if (f == 320) Key(SDL_KEYDOWN, SDLK_w);
    });
    ASSERT_EQ(code, 0);
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).find("Window:") == 0) GTEST_SKIP() << "no OpenGL 3.3 context: " << e.what();
    throw;
  }

  HostOptions r = Options("replay");
  r.headless = true;
  r.script = o.record;
  {
    GameHost host(r);
    host.AddEventSink([&](const engine::EventLog::Line& l) { replay.push_back(l.dump()); });
    host.Boot();
    ASSERT_TRUE(host.Replaying());
    EXPECT_EQ(host.DefaultFrames(), o.frames + 1) << "headless, a recording plays to its quit line";
    for (long f = 0; f < 1000 && !host.QuitRequested(); ++f) host.Frame(1.0f / float(r.fps));
    EXPECT_EQ(host.FrameIndex(), o.frames) << "the replay stops where the session did";
    host.Shutdown();
  }
  {
    // A session that crashed has no quit line: its replay plays on past the last input it has.
    std::ifstream in(o.record);
    std::string text, line, last;
    while (std::getline(in, line))
      if (line.find("\"quit\"") == std::string::npos) text += line + "\n", last = line;
    r.script = (dir_ / "crashed.jsonl").string();
    std::ofstream(r.script) << text;
    GameHost host(r);
    host.Boot();
    EXPECT_EQ(host.DefaultFrames(), nlohmann::json::parse(last)["frame"].get<long>() + 600);
    host.Shutdown();
  }
  ASSERT_EQ(replay.size(), window.size());
  for (size_t i = 0; i < window.size(); ++i) ASSERT_EQ(replay[i], window[i]) << "line " << i;

  // The input did what it was meant to, so equal logs mean something: level 2 played, a drawn vehicle driven,
  // the level won.
  std::map<std::string, int> seen;
  for (const std::string& line : window) {
    for (const char* what : {R"("levelIndex":1)", R"("type":"vehicle")", R"("result":"complete")"})
      if (line.find(what) != std::string::npos) ++seen[what];
  }
  EXPECT_GT(seen[R"("levelIndex":1)"], 0);
  EXPECT_GT(seen[R"("type":"vehicle")"], 0);
  EXPECT_GT(seen[R"("result":"complete")"], 0);
  EXPECT_FALSE(fs::exists(dir_ / "replay" / "progress.db") &&
               engine::SqliteStore(dir_ / "replay" / "progress.db").Has(game::SaveSystem::SaveKey))
      << "a replay leaves the data folder's progress alone";
}

}  // namespace
}  // namespace app
