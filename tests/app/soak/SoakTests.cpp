// The soak's promises: what it played, written as a script, plays the same game again; and its watch names a
// game stopped for good.
#include <filesystem>

#include "app/soak/SoakPlayer.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;

// The suites, each named for what its tests check.
using SoakTest = ScenarioTest;

TEST_F(SoakTest, ASoakRunRecordedAsAScriptReplaysTheSameGame) {
  const uint32_t seed = 13;  // one whose play does all of the below in its 4000 frames
  app::soak::Player player(seed);
  app::soak::Watch watch(60 * 120);
  std::string recorded;
  const long frames = 4000;
  Events played = Run(
      "", frames, true,
      [&](app::GameHost& host) {
        for (app::ScriptAction& a : player.Decide(host)) {
          recorded += app::ToScriptLine(a) + "\n";
          host.Perform(std::move(a));
        }
      },
      seed);
  for (const auto& e : played) watch.Saw(engine::EventLog::Line(e));
  // The generated play reached the fight and moved on through levels, took strokes back, restarted from the
  // pause panel and chased, or the replay would prove little.
  EXPECT_GE(watch.levels, 3);
  EXPECT_FALSE(Of(played, "vehicle").empty());
  EXPECT_FALSE(Of(played, "undo").empty());
  EXPECT_GT(player.pauseRestarts, 0);
  EXPECT_GT(player.chases, 0);
  // The replay starts from the progress the play started from: none (a level the play won was saved).
  std::filesystem::remove_all(DataDir());
  std::filesystem::create_directories(DataDir());
  Events replayed = Run(recorded, frames, true, {}, seed);
  ASSERT_EQ(replayed.size(), played.size());
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(replayed[i], played[i]) << "line " << i;
}

TEST_F(SoakTest, TheSoakWatchNamesATimeStoppedForGoodButNotAPause) {
  struct Case {
    std::string script;
    bool locked;
  };
  const Case cases[] = {
      // The pause panel shows Resume and Restart: standing still, not stuck.
      {R"({"frame":5,"click":"startPlayButton"}
{"frame":6,"dragWorld":)" +
           StandardStroke + R"(,"frames":3}
{"frame":10,"click":"startGameButton"}
{"frame":300,"click":"pauseButton"})",
       false},
      // Time stopped from outside while driving: nothing on the screen can start it again.
      {R"({"frame":5,"click":"startPlayButton"}
{"frame":6,"dragWorld":)" +
           StandardStroke + R"(,"frames":3}
{"frame":10,"click":"startGameButton"}
{"frame":300,"timeScale":0})",
       true},
  };
  for (const Case& c : cases) {
    app::soak::Watch watch(60 * 120);
    std::string finding;
    long at = -1;
    Run(c.script, 420, true, [&](app::GameHost& host) {
      if (finding.empty() && !(finding = watch.Check(host)).empty()) at = host.FrameIndex();
    });
    EXPECT_EQ(!finding.empty(), c.locked) << c.script << "\n" << finding;
    if (c.locked) {
      EXPECT_NE(finding.find("time scale is 0"), std::string::npos) << finding;
      EXPECT_GT(at, 300);
      EXPECT_LT(at, 340);
    }
  }
}
