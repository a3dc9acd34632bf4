// The outer life of a level, played headless: start, result, popups, saving, sequencing, analytics.
#include <set>
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

#include "engine/audio/AudioDevice.h"
#include "engine/input/Joystick.h"
#include "engine/storage/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/Line.h"
#include "game/drawing/SphereConnector.h"
#include "game/ui/UIMediator.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "tests/support/ForeignLock.h"

using namespace scenario;

// The suites, each named for what its tests check.
using ProgressTest = ScenarioTest;
using PauseTest = ScenarioTest;
using RestartTest = ScenarioTest;
using RetryTest = ScenarioTest;
using LevelFlowTest = ScenarioTest;
using ControlsTest = ScenarioTest;

namespace {

// Opens the save file with a connection of its own for just this call. A key with no value reads
// as "<absent>", so a test can tell a missing entry from one that holds empty text.
std::string Stored(const std::string& dataDir, const std::string& key = "SaveData_KEY") {
  engine::SqliteStore store(dataDir + "/progress.db");
  return store.Get(key).value_or("<absent>");
}

// Seeds the save before a run, past all of the game's own validation, so malformed text can be
// planted as well. It has to come before the Run that is meant to boot from it.
void Store(const std::string& dataDir, const std::string& value) {
  engine::SqliteStore store(dataDir + "/progress.db");
  store.Set("SaveData_KEY", value);
}

// Keeps the log's order and its duplicates, so comparing the result with a vector checks how often
// and in what sequence a status was reported, not just that it was.
std::vector<std::string> Labels(const Events& events, const std::string& status) {
  std::vector<std::string> out;
  for (const auto& e : ScenarioTest::Of(events, "analytics"))
    if (e["status"] == status) out.push_back(e["label"]);
  return out;
}

}  // namespace

// The win on frame 10 starts a delay of 2 s, 120 frames, and the popup then scales in for 0.35 s,
// another 21. That ends near frame 151, so the click on frame 200 meets a button that is ready.
TEST_F(ProgressTest, NewPlayerWinsWithTheDeveloperKeyAndMovesOn) {
  Events run = Run(R"({"frame":10,"key":"W"}
{"frame":200,"click":"nextLevelButton"})",
                   210, /*dev=*/true);
  // The whole text is compared, so this pins the field order and the starting values of a new save
  // too. Only LevelIndex has moved, from 0 to 1.
  EXPECT_EQ(
      Stored(DataDir()),
      R"({"LevelIndex":1,"LevelSortIndex":0,"Money":100,"MoneyIncomeLevel":1,"BallSizeSpeedLevel":1,"HealthLevel":1,"IsTutorialComplete":false})");

  // Points into run, as the results of First do, so run must stay alive and unchanged while the
  // checks below use it.
  const Json* complete = nullptr;
  for (const auto& e : run)
    if (e["type"] == "event" && e["name"] == "OnComplete") complete = &e;
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(Field(*complete, "frame"), 10);
  const Json* popup = First(run, "popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Field(*popup, "name"), "complete");
  // Both times come from the log's own clock, so the difference is the delay itself: 2.0 s,
  // whatever frame the win fell on.
  EXPECT_NEAR(Field(*popup, "t").get<double>() - Field(*complete, "t").get<double>(), 2.0, 1e-6);
  const Json* stars = First(run, "stars");
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(Field(*stars, "count"), 3);
  EXPECT_GE(Field(*stars, "t").get<double>() - Field(*popup, "t").get<double>(),
            0.35 - 1e-6);  // after the 0.35 s scale-in
  // Completion is labelled with the completed level; the next start with the next one.
  EXPECT_EQ(Labels(run, "complete"), std::vector<std::string>{"Level - 1"});
  // The first start is the boot's, the second comes from the click on nextLevelButton.
  EXPECT_EQ(Labels(run, "start"), (std::vector<std::string>{"Level - 1", "Level - 2"}));

  // A second boot on the same data folder shows that the progress came from storage and not from
  // memory. The index counts from 0 and the label from 1, so levelIndex 1 goes with "Level - 2".
  Events second = Run("", 2);
  auto levels = Of(second, "level");
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels[0]["levelIndex"], 1);
  EXPECT_EQ(levels[0]["template"], 1);
  EXPECT_EQ(Labels(second, "start"), std::vector<std::string>{"Level - 2"});
}

// The popup's delay has to run on scaled time. Counted in frames or in real time it would run out
// during the 380 frames at scale 0, and the popup would open over the pause.
TEST_F(PauseTest, PauseHoldsThePopupBack) {
  Events run = Run(R"({"frame":10,"key":"W"}
{"frame":20,"timeScale":0}
{"frame":400,"timeScale":1})",
                   600, true);
  const Json* popup = First(run, "popup");
  ASSERT_NE(popup, nullptr);
  // 10 frames of delay ran before the pause; the other 110 only after it.
  EXPECT_GE(Field(*popup, "frame").get<long>(), 400 + 100);
  // The log's clock stands still at scale 0 too, so the popup is stamped 10/60 + 2.0, about 2.167
  // s, although its frame is near 510.
  EXPECT_NEAR(Field(*popup, "t").get<double>(), 10.0 / 60 + 2.0, 1e-4);
}

// The quit on frame 50 falls well inside the 120 frames of delay after the win on frame 10. The
// next boot can only find level index 1 if the win is saved at once and not when the popup opens.
TEST_F(ProgressTest, QuittingDuringThePopupDelayKeepsTheProgress) {
  Events run = Run(R"({"frame":10,"key":"W"}
{"frame":50,"quit":true})",
                   500, true);
  EXPECT_EQ(First(run, "popup"), nullptr);
  Events next = Run("", 1);
  EXPECT_EQ(Of(next, "level")[0]["levelIndex"], 1);
}

// The key is down on frames 10, 11 and 12 and up again on 13, which makes three losses. Each one
// starts its own delay, and the run of 200 frames is long enough for all three popups to open near
// frame 130.
TEST_F(ProgressTest, HeldLossKeyFailsEveryFrameAndStoresNothing) {
  Events run = Run(R"({"frame":10,"key":"L","down":true}
{"frame":13,"key":"L","down":false})",
                   200, true);
  auto raised = Raised(run);
  EXPECT_EQ(std::count(raised.begin(), raised.end(), "OnFailed"), 3);
  EXPECT_EQ(Of(run, "popup").size(), 3u);
  EXPECT_EQ(Labels(run, "fail"), (std::vector<std::string>(3, "Level - 1")));
  EXPECT_EQ(Stored(DataDir()), "<absent>");
}

TEST_F(RestartTest, RestartReportsTwoStartsAndBuildsTheLevelTwice) {
  Events run = Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":20,"click":"restartLevelButton2"})",
                   40);
  EXPECT_EQ(Labels(run, "start"), (std::vector<std::string>(3, "Level - 1")));  // boot, OnRestart, OnStart
  auto levels = Of(run, "level");
  ASSERT_EQ(levels.size(), 3u);  // boot, then the restart's own build and the start it raises
  EXPECT_EQ(levels[1]["frame"], 20);
  EXPECT_EQ(levels[2]["frame"], 20);
  // The drawing controls are hidden again after the restart, and the restart button too.
  bool sliderShown = false, restartShown = false;
  // Later entries overwrite earlier ones, so after the loop each flag holds the last state logged
  // for its control.
  for (const auto& e : Of(run, "ui")) {
    if (e["control"] == "drawLineSlider") sliderShown = e["active"];
    if (e["control"] == "restartLevelButton2") restartShown = e["active"];
  }
  EXPECT_FALSE(sliderShown);
  EXPECT_FALSE(restartShown);
}

TEST_F(RestartTest, DrawingRestartButtonRestoresNormalTime) {
  // The callback stores the scale after each frame and the last value stays, here the one after
  // the restart on frame 10. No time scale is -1, so a callback that never ran could not pass.
  float scaleAfter = -1;
  Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":8,"timeScale":0}
{"frame":10,"click":"restartLevelButton2"})",
      12, false, [&](app::GameHost& h) { scaleAfter = h.scene().time().timeScale; });
  EXPECT_EQ(scaleAfter, 1.0f);
}

// Going to the next or previous level builds it without raising OnStart. ResetLevel does go
// through a start, which is why it adds two builds and the only OnStart besides the boot's.
TEST_F(LevelFlowTest, DeveloperCommandsMoveBetweenLevelsWithoutStartEvents) {
  Events run = Run(R"({"frame":5,"console":"GoToPreviousLevel"}
{"frame":6,"console":"GoToNextLevel"}
{"frame":7,"console":"GoToNextLevel"}
{"frame":8,"console":"GoToPreviousLevel"}
{"frame":9,"console":"ResetLevel"})",
                   12);
  auto levels = Of(run, "level");
  std::vector<int> built;
  for (const auto& l : levels) built.push_back(l["template"]);
  // boot 0; previous at 0 builds nothing; next 1; next 2; previous 1; reset: current 1, then
  // the start maps 1 again.
  EXPECT_EQ(built, (std::vector<int>{0, 1, 2, 1, 1, 1}));
  auto raised = Raised(run);
  EXPECT_EQ(std::count(raised.begin(), raised.end(), "OnStart"), 2);  // boot and the reset only
  EXPECT_EQ(Stored(DataDir()), "<absent>");
}

// Index 40 lies beyond the list, whose templates run from 0 to 11. The template is then drawn with
// the run's seed, while the label still counts on as "Level - 41". None of the six seeded runs
// wins, so each of them boots from the same stored index.
TEST_F(ProgressTest, PastTheLastTemplateLevelsAreDrawnAtRandomAndStillCount) {
  Store(
      DataDir(),
      R"({"LevelIndex":40,"LevelSortIndex":0,"Money":7,"MoneyIncomeLevel":2,"BallSizeSpeedLevel":3,"HealthLevel":4,"IsTutorialComplete":true})");
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    Events run = Run("", 1, false, {}, seed);
    int t = Of(run, "level")[0]["template"];
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 11);
    seen.insert(t);
    EXPECT_EQ(Labels(run, "start"), std::vector<std::string>{"Level - 41"});
  }
  // Six seeds must give at least two different templates; a fixed fallback template would satisfy
  // the range checks above but not this one.
  EXPECT_GT(seen.size(), 1u);
  // The fields no code changes survive the next save.
  Run(R"({"frame":3,"key":"W"})", 5, true);
  // The first 16 characters end right after the 41. The LevelSortIndex that follows may depend on
  // the draw, so it is left out and the remaining fields are looked for separately.
  EXPECT_EQ(Stored(DataDir()).substr(0, 16), R"({"LevelIndex":41)");
  EXPECT_NE(
      Stored(DataDir()).find(
          R"("Money":7,"MoneyIncomeLevel":2,"BallSizeSpeedLevel":3,"HealthLevel":4,"IsTutorialComplete":true})"),
      std::string::npos);
}

TEST_F(ProgressTest, UnreadableProgressStartsOverWithoutLosingTheText) {
  // Some of these are not JSON at all, others are JSON with a field of the wrong type or out of
  // range. The last is built with an explicit length of 24: 16 characters of valid JSON, the NUL
  // and 7 of garbage. Without the length the string would stop at the NUL and be a good save.
  const std::string broken[] = {
      "{not json",
      "[1,2,3]",
      R"({"LevelIndex":"three"})",
      R"({"LevelIndex":-4})",
      R"({"LevelIndex":1e40})",
      R"({"LevelIndex":9999999999})",
      R"({"LevelIndex":2147483647})",  // its level number would not fit
      R"({"IsTutorialComplete":1})",
      R"({"Money":null})",
      std::string(100000, '{'),
      std::string("{\"LevelIndex\":2}\0garbage", 24),  // bytes after the value, behind a NUL
  };
  for (const std::string& text : broken) {
    // Each text gets an empty folder. Otherwise the copy kept from the round before would still
    // hold the plain ".unreadable" key, and this text would be filed under a numbered one.
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    Store(DataDir(), text);
    Events run = Run(R"({"frame":3,"key":"W"})", 5, true);
    ASSERT_FALSE(Of(run, "level").empty()) << text.substr(0, 40);
    EXPECT_EQ(Of(run, "level")[0]["levelIndex"], 0) << text.substr(0, 40);
    // The bad text is compared byte for byte, so the copy must not be cut short at the NUL or for
    // its length of 100000.
    EXPECT_EQ(Stored(DataDir(), "SaveData_KEY.unreadable"), text) << text.substr(0, 40);
    // The win on frame 3 then saves over the main key. The result is that of a new player's first
    // win, so nothing from the broken text has leaked into the new progress.
    EXPECT_EQ(
        Stored(DataDir()),
        R"({"LevelIndex":1,"LevelSortIndex":0,"Money":100,"MoneyIncomeLevel":1,"BallSizeSpeedLevel":1,"HealthLevel":1,"IsTutorialComplete":false})")
        << text.substr(0, 40);
  }
}

// 2147483646 is the highest index whose level number, index + 1 = 2147483647, still fits a 32-bit
// int. Both ways forward, the win and the developer command, must stay on it, since one step more
// would make the label overflow.
TEST_F(ProgressTest, TheLastLevelIndexIsPlayedNamedAndKeptWithoutWrapping) {
  const std::string last =
      R"({"LevelIndex":2147483646,"LevelSortIndex":0,"Money":100,"MoneyIncomeLevel":1,"BallSizeSpeedLevel":1,"HealthLevel":1,"IsTutorialComplete":false})";
  Store(DataDir(), last);
  Events run = Run(R"({"frame":3,"key":"W"}
{"frame":6,"console":"GoToNextLevel"})",
                   8, true);
  EXPECT_EQ(Labels(run, "start"), std::vector<std::string>{"Level - 2147483647"});
  EXPECT_EQ(Labels(run, "complete"), std::vector<std::string>{"Level - 2147483647"});
  for (const auto& level : Of(run, "level")) EXPECT_EQ(level["levelIndex"], 2147483646);
  EXPECT_EQ(Stored(DataDir()).substr(0, 25),
            R"({"LevelIndex":2147483646,)");  // the template is drawn at random

  // The index that was kept must also be readable again. One higher would be refused as unreadable
  // at this boot, and the player would start over at 0.
  Events next = Run("", 2);
  EXPECT_EQ(Of(next, "level")[0]["levelIndex"], 2147483646);
  EXPECT_EQ(Stored(DataDir(), "SaveData_KEY.unreadable"), "<absent>");
}

// No run here wins, so the main key still holds the bad text when the next boot reads it.
// Different texts go to numbered keys side by side, and a text that is already there does not take
// another.
TEST_F(ProgressTest, EveryUnreadableTextIsKeptOnce) {
  Store(DataDir(), "{first");
  Run("", 1);
  Store(DataDir(), "{second");
  Run("", 1);
  Run("", 1);  // the same text again: already kept
  EXPECT_EQ(Stored(DataDir(), "SaveData_KEY.unreadable"), "{first");
  EXPECT_EQ(Stored(DataDir(), "SaveData_KEY.unreadable.2"), "{second");
  EXPECT_EQ(Stored(DataDir(), "SaveData_KEY.unreadable.3"), "<absent>");
}

TEST_F(ProgressTest, AStoreLockedByAnotherProgramIsPlayedFromAndLeftAlone) {
  const std::string second =
      R"({"LevelIndex":1,"LevelSortIndex":1,"Money":100,"MoneyIncomeLevel":1,"BallSizeSpeedLevel":1,"HealthLevel":1,"IsTutorialComplete":false})";
  Store(DataDir(), second);
  {
    // With the rollback journal, an exclusive transaction in SQLite shuts out other connections'
    // reads as well as their writes. The lock lives only in this block, because the check after it
    // has to open the store normally.
    ForeignLock lock(DataDir() + "/progress.db", "DELETE", "BEGIN EXCLUSIVE");
    std::vector<std::string> warnings;
    Events run = Run(R"({"frame":3,"key":"W"})", 6, true, [&](app::GameHost& host) {
      // The host's list is emptied after each copy, so a warning is counted once however many
      // frames follow. The single one expected below therefore means the game warned only once.
      warnings.insert(warnings.end(), host.warnings().begin(), host.warnings().end());
      host.warnings().clear();
    });
    EXPECT_EQ(Of(run, "level")[0]["levelIndex"], 1);  // the stored progress, read without the lock
    EXPECT_EQ(Labels(run, "complete"), std::vector<std::string>{"Level - 2"});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("progress will not be kept"), std::string::npos) << warnings[0];
  }
  // The win was played and reported under the lock, yet the stored text is unchanged, and it was
  // not written late when the lock went away either.
  EXPECT_EQ(Stored(DataDir()), second);
}

TEST_F(ProgressTest, EmptyStoredTextIsAFirstRun) {
  Store(DataDir(), "");
  Events run = Run("", 2);
  EXPECT_EQ(Of(run, "level")[0]["levelIndex"], 0);
  EXPECT_EQ(Stored(DataDir(), "SaveData_KEY.unreadable"), "<absent>");
}

TEST_F(LevelFlowTest, FirstStartDoesNotReachTheUiHubButLaterStartsDo) {
  Events run = Run(R"({"frame":10,"key":"W"}
{"frame":200,"click":"nextLevelButton"})",
                   210, true);
  // Boot: only the hub's first-frame hiding of the drawing restart button; the next start runs its handlers.
  for (const auto& e : Of(run, "ui")) {
    // Frames before 200 belong to the first level, while the click on frame 200 starts the second.
    // Only the earlier ones must be free of the hub's start handling.
    if (e["frame"].get<long>() >= 200) continue;
    if (e["control"] == "replayButton") continue;  // the popup's own: a developer's win has no replay
    EXPECT_EQ(e["control"], "restartLevelButton2") << e.dump();
  }
  // The start button must be shown on the very frame of the click, which is the sign that this
  // start did reach the hub.
  bool startShown = false;
  for (const auto& e : Of(run, "ui"))
    if (e["frame"] == 200 && e["control"] == "startPlayButton" && e["active"] == true) startShown = true;
  EXPECT_TRUE(startShown);
}

// Neither button is on screen right after boot: one belongs to the drawing, the other to the win
// popup. The boot's OnStart must stay the only event raised, so a scripted click has to respect
// visibility as a finger would.
TEST_F(ControlsTest, ClickOnAHiddenButtonDoesNothing) {
  Events run = Run(R"({"frame":5,"click":"startGameButton"}
{"frame":6,"click":"nextLevelButton"})",
                   10);
  EXPECT_EQ(Raised(run), std::vector<std::string>{"OnStart"});
}

namespace {

// Looks at the whole hierarchy, so a button inside a closed panel counts as hidden even if it is
// active itself. A name the mediator does not know also gives false, so a misspelt name would
// satisfy a check for a hidden button.
bool Shown(const char* button) {
  engine::Button* b = game::ServiceLocator::UIMediator()->ButtonByName(button);
  return b && b->gameObject().activeInHierarchy();
}

// Three level starts before the drive: boot, the drawing-phase restart, then "Try again" after a loss.
const std::string ThirdStartThenDrive = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"click":"restartLevelButton2"}
{"frame":15,"key":"L"}
{"frame":150,"click":"restartLevelButton"}
{"frame":155,"click":"startPlayButton"}
{"frame":156,"dragWorld":)" + StandardStroke +
                                        R"(,"frames":3}
{"frame":160,"click":"startGameButton"}
)";
// This comes to frame 345. The 160 is the frame of the Go! click in the script above, so the two
// must be changed together.
constexpr long Driving = 160 + 180 + 5;  // Go!, the 3 s settling delay, the frame that shows the pause button

}  // namespace

TEST_F(PauseTest, PauseResumesAndRestartsOnTheThirdLevelStart) {
  struct Case {
    const char* second;  // the press on the pause panel
    bool restarts;
  };
  for (const Case& c : {Case{"unPauseButton", false}, Case{"pauseRestartButton", true}}) {
    SCOPED_TRACE(c.second);
    // These start at values that fail the checks, apart from driving, whose expected value depends
    // on the case.
    bool pausedWithPanel = false, panelClosed = false, driving = false;
    float scaleAfter = -1;
    // Pauses on frame 345 and presses the panel's button on 355. The two frames after that leave
    // room for the callback to look at the outcome on 356.
    std::string script = std::string(ThirdStartThenDrive) + "{\"frame\":" + std::to_string(Driving) +
                         ",\"click\":\"pauseButton\"}\n{\"frame\":" + std::to_string(Driving + 10) +
                         ",\"click\":\"" + c.second + "\"}\n";
    Events run = Run(script, Driving + 12, true, [&](app::GameHost& h) {
      long f = h.FrameIndex();  // the frame about to run: the last one's clicks are seen
      if (f == Driving + 1) {
        pausedWithPanel = h.scene().time().timeScale == 0 && Shown("unPauseButton") &&
                          Shown("pauseRestartButton") && !Shown("pauseButton");
      }
      if (f == Driving + 11) {
        scaleAfter = h.scene().time().timeScale;
        panelClosed = !Shown("unPauseButton") && !Shown("pauseRestartButton");
        driving = Shown("pauseButton");
      }
    });
    auto raised = Raised(run);
    // The script itself accounts for three starts; resuming must not add one and the panel's
    // restart must add exactly one.
    ASSERT_EQ(std::count(raised.begin(), raised.end(), "OnStart"), 3 + (c.restarts ? 1 : 0));
    ASSERT_FALSE(Of(run, "vehicle").empty());
    EXPECT_GT(Of(run, "vehicle").back()["wheels"], 0);  // a vehicle that drives, not one that fell apart
    EXPECT_TRUE(pausedWithPanel);
    EXPECT_TRUE(panelClosed);
    EXPECT_EQ(scaleAfter, 1.0f);
    // Resuming goes back to driving; a restart goes back to the start screen, with the pause button hidden.
    EXPECT_EQ(driving, !c.restarts);
    if (c.restarts) {
      // The last build in the log is the restart's own, on frame 355, the same frame as the press.
      EXPECT_EQ(Of(run, "level").back()["frame"], Driving + 10);
    }
  }
}

// A window put in the background, or a tab switched away, pauses the fight with the panel up and silences
// the output; on the way back the sound plays again and the fight waits on the panel. A recording carries
// the loss as its key, so the replay pauses on the same frame; while drawing there is nothing to pause.
TEST_F(PauseTest, LosingTheFocusPausesAndSilencesTheGame) {
  struct Case {
    const char* label;
    // Frame 100 lies between the script's loss on 15 and its retry on 150, before anything was
    // launched, so losing the focus there must leave the time scale alone.
    long away;   // the frame on which the focus goes
    bool byKey;  // the recording's form of it, else the device's
    bool pauses;
  };
  for (const Case& c : {Case{"driving", Driving, false, true}, Case{"driving, replayed", Driving, true, true},
                        Case{"drawing", 100, false, false}}) {
    SCOPED_TRACE(c.label);
    std::string script = ThirdStartThenDrive;
    if (c.byKey)
      script += "{\"frame\":" + std::to_string(c.away) + ",\"key\":\"" + app::GameHost::FocusLostKey +
                "\",\"down\":true}\n";
    bool silentAway = false, soundBack = false, paused = false;
    float scaleAway = -1;
    Run(script, c.away + 30, true, [&](app::GameHost& h) {
      const long f = h.FrameIndex();  // the frame about to run
      engine::AudioDevice* out = h.audioDevice();
      // Set before frame c.away runs, so that frame is the first to see the loss, just as the
      // scripted key is applied on it.
      if (!c.byKey && f == c.away) h.SetDeviceFocus(false);
      if (f == c.away + 5) {
        // In the replayed form the device itself keeps its focus and its sound, so there is no
        // silence to check and the flag is simply set.
        silentAway = c.byKey || (out && !out->IsRunning());
        scaleAway = h.scene().time().timeScale;
      }
      // Away and back between two frames, as a hidden tab is: the next frame still pauses.
      if (!c.byKey && f == c.away + 10) h.SetDeviceFocus(true);
      if (f == c.away + 20) {
        // Ten frames after the focus came back the output must run again while the time scale is
        // still 0: the sound returns by itself, the fight only through the panel.
        soundBack = out && out->IsRunning();
        paused = h.scene().time().timeScale == 0 && Shown("unPauseButton") && !Shown("pauseButton");
      }
    });
    EXPECT_TRUE(silentAway);
    EXPECT_TRUE(soundBack);
    // Compares the two answers, so the drawing case also fails if the game does pause.
    EXPECT_EQ(scaleAway == 0, c.pauses);
    EXPECT_EQ(paused, c.pauses);
  }
  // Lost and back within one frame (DeviceInput::focusLost with focused set again) still pauses.
  bool paused = false;
  Run(ThirdStartThenDrive, Driving + 5, true, [&](app::GameHost& h) {
    if (h.FrameIndex() == Driving) h.SetDeviceFocus(true, true);
    if (h.FrameIndex() == Driving + 3) paused = h.scene().time().timeScale == 0 && Shown("unPauseButton");
  });
  EXPECT_TRUE(paused);
}

TEST_F(ControlsTest, KeysPlayAsTheScreenDoes) {
  // Return presses Start and then Go!, the up arrow drives forward, P pauses and resumes. In the workshop no
  // enemy ends the level on the way.
  level_ = "levels/workshop.json";
  // The stroke covers frames 10 to 69, Return on 80 presses Go!, and the 180 frames of settling
  // end at 260. The up arrow therefore goes down on 270, when the vehicle can be driven, and is
  // held for 120 frames, 2 s.
  const std::string script = R"({"frame":5,"key":"Return"}
{"frame":10,"dragWorld":)" + StandardStroke +
                             R"(,"frames":60}
{"frame":80,"key":"Return"}
{"frame":270,"key":"Up","down":true}
{"frame":390,"key":"Up","down":false}
{"frame":420,"key":"P"}
{"frame":430,"key":"P"})";
  float zAtStart = 0, zLater = 0, scalePaused = -1, scaleResumed = -1;
  // Chosen so that a missing joystick or a skipped frame fails: the held direction must become (0,
  // 1) from zero, and the released one must become zero from (1, 1).
  engine::Vec2 stickHeld{}, stickLetGo{1, 1};
  Events run = Run(script, 435, false, [&](app::GameHost& h) {
    game::InputController* input = game::ServiceLocator::InputController();
    auto* body = input ? input->PlayerConnectedPart.Get() : nullptr;
    auto* stick = h.scene().FindFirst<engine::Joystick>();
    switch (h.FrameIndex()) {
      case 271:
        zAtStart = body ? body->transform().position().z : 0;
        break;
      case 300:
        stickHeld = stick ? stick->Direction() : engine::Vec2{};
        break;
      // The position is read before the frame that releases the key, so the whole distance was
      // driven with it held. The joystick is read two frames later, once the release has been
      // handled.
      case 390:
        zLater = body ? body->transform().position().z : 0;
        break;
      case 392:
        stickLetGo = stick ? stick->Direction() : engine::Vec2{1, 1};
        break;
      case 421:
        scalePaused = h.scene().time().timeScale;
        break;
      case 431:
        scaleResumed = h.scene().time().timeScale;
        break;
    }
  });
  auto raised = Raised(run);
  ASSERT_NE(std::find(raised.begin(), raised.end(), "OnPreparePhase"), raised.end());
  ASSERT_NE(std::find(raised.begin(), raised.end(), "OnPlaying"), raised.end());
  EXPECT_EQ(stickHeld, (engine::Vec2{0, 1}));
  EXPECT_GT(zLater - zAtStart, 1.0f);  // forward is +z
  EXPECT_EQ(scalePaused, 0.0f);
  EXPECT_EQ(scaleResumed, 1.0f);
  EXPECT_EQ(stickLetGo, (engine::Vec2{}));  // letting go of the key lets go of the joystick
}

// The same point, half the width across and 150 up, is probed in both formats. In portrait Go! and
// later the joystick cover it; in landscape they must leave it free, or they would hide the
// vehicle.
TEST_F(ControlsTest, InLandscapeGoAndTheJoystickStandAsideFromTheVehicle) {
  struct Case {
    engine::Vec2 screen;
    engine::Vec2 bottomCentre;  // where the vehicle and its wheel spots are seen
    bool covered;
  };
  for (const Case& c : {Case{{540, 960}, {270, 150}, true}, Case{{960, 540}, {480, 150}, false}}) {
    SCOPED_TRACE(c.screen.x);
    std::string goAt, stickAt;
    Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":)" +
            StandardStroke + R"(,"frames":30}
{"frame":80,"click":"startGameButton"})",
        266, false, [&](app::GameHost& h) {
          h.SetScreenSize(c.screen);
          auto* ui = h.scene().GetService<engine::UiSystem>();
          // Gives an empty name where no control lies under the point, which counts as not
          // covered.
          auto name = [&] {
            engine::UiControl* control = ui->ControlAt(c.bottomCentre);
            return control ? control->gameObject().name() : std::string();
          };
          // On frame 50 the stroke, drawn on 10 to 39, is finished and Go! is up. Frame 265 is
          // just past the settling that ends at 80 + 180 = 260, when the joystick has taken over.
          if (h.FrameIndex() == 50) goAt = name();
          if (h.FrameIndex() == 265) stickAt = name();
        });
    EXPECT_EQ(goAt == "StartGameButton", c.covered) << goAt;
    EXPECT_EQ(stickAt == "Joystick", c.covered) << stickAt;
  }
}

namespace {

// The pointer is busy on frames 10 to 69, so whatever a script adds has to come after that; the
// tests below go on from frame 80.
const std::string StrokeLine = R"({"frame":10,"dragWorld":)" + StandardStroke + R"(,"frames":60})";
// Rows over the body, 0.6 apart so that their spheres touch: more than the gauge holds, so the ink runs out.
const char* InkOutScribble =
    R"({"frame":80,"dragWorld":[[0,1.6,-1],[0,1.6,2],[0,2.2,2],[0,2.2,-2],[0,2.8,-2],[0,2.8,2],[0,3.4,2],[0,3.4,-2],[0,4,-2],[0,4,2]],"frames":150})";

// The gauge's raw value. It is only compared with another reading of the same gauge, so its scale
// does not matter.
float Ink() { return game::ServiceLocator::UIMediator()->DrawLineSlider()->value(); }

}  // namespace

TEST_F(RetryTest, ARetryAfterALaunchOpensOnTheLaunchedVehicleAndGoRelaunchesIt) {
  level_ = "levels/workshop.json";  // no enemy to end the drive before the developer's loss
  struct Case {
    const char* label;
    std::string script;  // the first attempt, up to the retry's press at `retry`
    long retry;
  };
  const std::string start =
      std::string(R"({"frame":5,"click":"startPlayButton"})") + "\n" + StrokeLine + "\n";
  const Case cases[] = {
      {"Go!, lost, Try again", start + R"({"frame":80,"click":"startGameButton"}
{"frame":300,"key":"L"}
{"frame":430,"click":"restartLevelButton"})",
       430},
      {"the ink ran out, lost, Try again", start + InkOutScribble + R"(
{"frame":400,"key":"L"}
{"frame":530,"click":"restartLevelButton"})",
       530},
      {"Go!, the pause panel's Restart while driving", start + R"({"frame":80,"click":"startGameButton"}
{"frame":280,"click":"pauseButton"}
{"frame":290,"click":"pauseRestartButton"})",
       290},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Two different impossible values, so the comparison below cannot pass if either reading was
    // missed.
    float inkLaunched = -1, inkRetried = -2;
    bool drawingView = false;
    // Presses Go! ten frames after the retry without drawing anything, so the second vehicle can
    // only be the kept one.
    const std::string script =
        c.script + "\n{\"frame\":" + std::to_string(c.retry + 10) + ",\"click\":\"startGameButton\"}";
    Events run = Run(script, c.retry + 10 + 200, true, [&](app::GameHost& h) {
      // By frame 250 the first vehicle is launched in all three cases: Go! was on 80, and the
      // scribble ends on frame 229 at the latest. This reading must stand before the early return,
      // which skips all other frames but one.
      if (h.FrameIndex() == 250) inkLaunched = Ink();
      if (h.FrameIndex() != c.retry + 1) return;
      inkRetried = Ink();
      drawingView = game::ServiceLocator::InputController()->GamePhase() == game::GamePhase::Prepare &&
                    Shown("startGameButton") && Shown("undoButton") && !Shown("startPlayButton");
    });
    EXPECT_TRUE(drawingView) << "the retry opens on the drawing, Go! at hand";
    EXPECT_FLOAT_EQ(inkRetried, inkLaunched) << "its ink spent as at the launch";
    auto vehicles = Of(run, "vehicle");
    ASSERT_EQ(vehicles.size(), 2u);
    // Makes sure the comparison that follows is between real vehicles and not two nearly empty
    // ones.
    EXPECT_GT(vehicles[0]["spheres"].get<int>(), 4);
    for (const char* field : {"spheres", "joints", "wheels"})
      EXPECT_EQ(vehicles[1][field], vehicles[0][field]) << field;
    // Go! launched it at once: the settling delay after the press, as for any launch.
    EXPECT_NEAR(vehicles[1]["frame"].get<double>(), double(c.retry + 10 + 180), 2);
  }
}

TEST_F(RetryTest, ARetryStartsEmptyWhenNothingWasLaunchedOrTheKeptVehicleWasTakenApart) {
  level_ = "levels/workshop.json";
  const std::string draw = std::string(R"({"frame":5,"click":"startPlayButton"})") + "\n" + StrokeLine + "\n";
  const std::string launchedThenRetried = draw + R"({"frame":80,"click":"startGameButton"}
{"frame":300,"key":"L"}
{"frame":430,"click":"restartLevelButton"})";
  struct Case {
    const char* label;
    std::string script;
    long end;
    bool startScreen;  // else the drawing phase, with nothing drawn
  };
  // In each case there is nothing to bring back: either no launch happened in the attempt, or the
  // kept vehicle was undone, restarted away, rebuilt or left behind by a win. Undoing alone stays
  // in the drawing phase; the others end on the start screen.
  const Case cases[] = {
      {"lost while drawing, Try again", draw + R"({"frame":100,"key":"L"}
{"frame":230,"click":"restartLevelButton"})",
       240, true},
      {"the kept vehicle undone", launchedThenRetried + R"(
{"frame":440,"click":"undoButton"}
{"frame":442,"click":"undoButton"})",
       450, false},
      {"the drawing-phase restart", launchedThenRetried + R"(
{"frame":440,"click":"restartLevelButton2"})",
       450, true},
      {"rebuilt by the developer, drawn from Start, lost while drawing",
       draw + R"({"frame":80,"click":"startGameButton"}
{"frame":300,"console":"ResetLevel"}
{"frame":305,"click":"startPlayButton"}
{"frame":310,"key":"L"}
{"frame":440,"click":"restartLevelButton"})",
       450, true},
      {"won, then lost on the next level", draw + R"({"frame":80,"click":"startGameButton"}
{"frame":300,"key":"W"}
{"frame":430,"click":"nextLevelButton"}
{"frame":440,"key":"L"}
{"frame":570,"click":"restartLevelButton"})",
       580, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    size_t strokes = 99;
    bool startShown = false, drawing = false;
    Run(c.script, c.end + 1, true, [&](app::GameHost& h) {
      if (h.FrameIndex() != c.end) return;
      // Counts strokes and spheres together, so a leftover of either kind shows. The starting 99
      // fails the check if the frame is never reached.
      strokes = AllOf<game::Line>(h.scene()).size() + AllOf<game::SphereConnector>(h.scene()).size();
      startShown = Shown("startPlayButton");
      drawing = game::ServiceLocator::InputController()->GamePhase() == game::GamePhase::Prepare &&
                Shown("startGameButton");
    });
    EXPECT_EQ(strokes, 0u) << "no stroke or sphere left";
    EXPECT_EQ(startShown, c.startScreen);
    EXPECT_EQ(drawing, !c.startScreen);
  }
}

namespace {

// Drawn and launched in the workshop; the pause button is up from frame 261.
const std::string DrivingInTheWorkshop = std::string(R"({"frame":5,"click":"startPlayButton"})") + "\n" +
                                         StrokeLine + "\n" + R"({"frame":80,"click":"startGameButton"})" +
                                         "\n";

// Takes the centre from the current layout, so it needs at least one frame to have run. The name
// must be known to the mediator and its object must have a RectTransform, as neither is tested
// here.
engine::Vec2 ButtonCentre(const char* name) {
  engine::Button* b = game::ServiceLocator::UIMediator()->ButtonByName(name);
  return b->gameObject().GetComponent<engine::RectTransform>()->ComputeScreenRect().Center();
}

}  // namespace

TEST_F(RestartTest, ARebuildDuringTheResultsDelayDropsItsPopup) {
  level_ = "levels/workshop.json";
  struct Case {
    const char* result;  // the developer key at frame 300
    const char* rebuild;
  };
  // The pause from 310 to 320 also holds the result's delay, which would end near frame 430
  // instead of 420. The run goes on to 480, so a popup that was not dropped would still show up in
  // the log.
  const char* pauseRestart = R"({"frame":310,"click":"pauseButton"}
{"frame":320,"click":"pauseRestartButton"})";
  const Case cases[] = {{"W", pauseRestart},
                        {"L", pauseRestart},
                        {"L", R"({"frame":320,"console":"ResetLevel"})"},
                        {"W", R"({"frame":320,"console":"GoToNextLevel"})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.result) + " then " + c.rebuild);
    Events run = Run(DrivingInTheWorkshop + "{\"frame\":300,\"key\":\"" + c.result + "\"}\n" + c.rebuild,
                     300 + 120 + 60, true);
    // One result means that the rebuild neither repeats the old one nor reports one for the
    // attempt it cuts off.
    ASSERT_EQ(Of(run, "result").size(), 1u);
    EXPECT_EQ(Of(run, "level").back()["frame"], 320) << "rebuilt inside the delay";
    EXPECT_TRUE(Of(run, "popup").empty()) << "the old result's popup never opens over the new attempt";
  }
}

TEST_F(PauseTest, NoPauseOverAResultPopup) {
  level_ = "levels/workshop.json";
  bool pauseShownUnderPopup = true;
  float scale = -1;
  Events run = Run(DrivingInTheWorkshop + R"({"frame":300,"key":"W"}
{"frame":430,"key":"P"}
{"frame":435,"click":"pauseButton"})",
                   440, true, [&](app::GameHost& h) {
                     // After frame 420 the popup, due on 419, is open, and the pause button must
                     // already be gone from under it.
                     if (h.FrameIndex() == 421) pauseShownUnderPopup = Shown("pauseButton");
                     if (h.FrameIndex() == 440) scale = h.scene().time().timeScale;
                   });
  // Frame 300, on which the key is pressed, counts as the first of the 120 frames of delay, hence
  // the popup on 419 and not 420.
  ASSERT_EQ(FrameOf(run, "popup", "name", "complete"), 300 + 120 - 1);
  EXPECT_FALSE(pauseShownUnderPopup);
  EXPECT_EQ(scale, 1.0f);
  // Goes through the whole log, so a panel that opened and closed again between the sampled frames
  // is caught as well.
  for (const auto& e : Of(run, "ui"))
    EXPECT_FALSE(e["control"] == "pausePanel" && e["active"] == true) << e.dump();
}

TEST_F(LevelFlowTest, AQuickDoubleTapOnStartOpensTheDrawingAndLaunchesNothing) {
  // The second tap lands on Go!, which has just taken Start's place; 4, 9 and 18 frames are 60, 150 and 300
  // ms.
  for (long gap : {4L, 9L, 18L}) {
    SCOPED_TRACE(gap);
    engine::Vec2 start{};
    bool drawing = false;
    Events run = Run("", 5 + gap + 10, false, [&](app::GameHost& h) {
      const long next = h.FrameIndex();
      // Read once after the first frame and kept, because both taps must land on the same spot
      // even when another button has taken it.
      if (next == 1) start = ButtonCentre("startPlayButton");
      // Down on frames 5 and 5 + gap, up on the frame after each.
      h.SetDevicePointer(start, next == 5 || next == 5 + gap);
      if (next == 5 + gap + 10)
        drawing = game::ServiceLocator::InputController()->GamePhase() == game::GamePhase::Prepare &&
                  Shown("startGameButton");
    });
    // FrameOf gives -1 when no such event is in the log, so the pair says that the drawing phase
    // was entered and the fight was not.
    EXPECT_NE(FrameOf(run, "event", "name", "OnPreparePhase"), -1) << "the first tap pressed Start";
    EXPECT_EQ(FrameOf(run, "event", "name", "OnPlaying"), -1) << "Go! with nothing drawn launches nothing";
    EXPECT_TRUE(drawing);
  }
}

TEST_F(LevelFlowTest, AWinWhileDrawingThenNextLevelShowsStart) {
  bool start = false, drawingControls = true;
  Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":20,"key":"W"}
{"frame":200,"click":"nextLevelButton"})",
      202, true, [&](app::GameHost& h) {
        // The state after frame 200, the one with the click on nextLevelButton. Both flags start
        // at the failing value, so this frame has to be reached.
        if (h.FrameIndex() != 201) return;
        start = Shown("startPlayButton");
        drawingControls =
            Shown("startGameButton") ||
            game::ServiceLocator::UIMediator()->DrawLineSlider()->gameObject().activeInHierarchy();
      });
  EXPECT_TRUE(start);
  EXPECT_FALSE(drawingControls) << "the ink gauge and Go! belong to the drawing, not to the start screen";
}

// A loss stores nothing, so each seed boots from index 40 again. Within a run, though, both kinds
// of restart, the popup's and the drawing's, must keep the template drawn at boot instead of
// drawing anew.
TEST_F(RestartTest, ARestartPastTheLastTemplatePlaysTheSameArena) {
  Store(DataDir(), R"({"LevelIndex":40})");
  std::set<int> drawn;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    Events run = Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"key":"L"}
{"frame":140,"click":"restartLevelButton"}
{"frame":145,"click":"startPlayButton"}
{"frame":150,"click":"restartLevelButton2"})",
                     152, true, {}, seed);
    auto levels = Of(run, "level");
    // One build at boot and two for each of the two restarts: 1 + 2 × 2 = 5.
    ASSERT_EQ(levels.size(), 5u);  // boot, then each restart's own build and the start it raises
    for (const auto& l : levels) EXPECT_EQ(l["template"], levels[0]["template"]) << l.dump();
    drawn.insert(levels[0]["template"].get<int>());
  }
  EXPECT_GT(drawn.size(), 1u) << "a new level past the list is still drawn at random";
}

TEST_F(LevelFlowTest, ALevelThatEndsWhileTheVehicleSettlesIsNotDrivenAfterwards) {
  level_ = "levels/workshop.json";
  for (const char* key : {"L", "W"}) {
    SCOPED_TRACE(key);
    // The key on frame 120 ends the level between Go! on 80 and the end of settling on 260. The
    // run goes on to 290, so a launch that was still pending would have 30 frames in which to show
    // itself.
    Events run = Run(DrivingInTheWorkshop + "{\"frame\":120,\"key\":\"" + key + "\"}", 80 + 180 + 30, true);
    ASSERT_EQ(Of(run, "result").size(), 1u);
    // Three signs of a drive must all be missing: the vehicle's entry, the Playing phase and the
    // pause button.
    EXPECT_TRUE(Of(run, "vehicle").empty());
    for (const auto& e : Of(run, "phase")) EXPECT_NE(e["phase"], "Playing");
    for (const auto& e : Of(run, "ui")) EXPECT_FALSE(e["control"] == "pauseButton" && e["active"] == true);
  }
}
