// Watching a win again: the replay of the attempt just won, and each level's best run kept in the store.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/storage/SqliteStore.h"
#include "engine/ui/Text.h"
#include "game/core/Replays.h"
#include "game/ui/LevelLabel.h"
#include "tests/support/ScenarioFixture.h"

using namespace scenario;

using WatchAgainTest = ScenarioTest;

namespace {

std::string ProofOf(int level, const char* outcome = "win") {
  std::ifstream in(std::string(INKDERBY_SOURCE) + "/tests/scenario/levels/level" + std::to_string(level) +
                   "." + outcome + ".jsonl");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string BestOfLevel1 = "BestRun_KEY/levels/level1.json";

std::optional<std::string> StoredAt(const std::string& dataDir, const std::string& key) {
  engine::SqliteStore store(dataDir + "/progress.db");
  return store.Get(key);
}
void StoreAt(const std::string& dataDir, const std::string& key, const std::string& value) {
  engine::SqliteStore store(dataDir + "/progress.db");
  store.Set(key, value);
}
// Back to level 1, as a player who chose it again would be.
void BackToTheFirstLevel(const std::string& dataDir) {
  StoreAt(dataDir, "SaveData_KEY", R"({"LevelIndex":0})");
}

// The fight as its lines tell it, each frame counted from the launch (the OnPlaying event) in its part.
std::vector<std::string> FightOf(const Events& events, size_t from, size_t to) {
  static const std::set<std::string> kinds{"enemy", "vehicle", "broken", "killed", "destroyed",
                                           "wheel", "out",     "result", "phase"};
  std::vector<std::string> out;
  long launch = -1;
  for (size_t i = from; i < to && i < events.size(); ++i) {
    const Json& e = events[i];
    if (e["type"] == "event" && e["name"] == "OnPlaying" && launch < 0) launch = e["frame"];
    if (launch < 0 || !kinds.count(e["type"])) continue;
    Json line = e;
    line.erase("t");
    line["frame"] = long(e["frame"]) - launch;
    out.push_back(line.dump());
    if (e["type"] == "result") break;  // what follows the result is the aftermath, cut off by the popup
  }
  return out;
}

size_t LineOf(const Events& events, const std::string& type, const std::string& phase) {
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i]["type"] == type && Field(events[i], "phase") == phase) return i;
  return events.size();
}

}  // namespace

// Each way an attempt can come about: drawn in one go, drawn with a stroke taken back (and paused in the
// fight), and a retry that lays the kept vehicle again.
TEST_F(WatchAgainTest, AWinReplaysToTheSameFightAndChangesNothing) {
  const std::string undo = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,2.0,-1.0],[0,2.0,1.0]],"frames":20}
{"frame":40,"click":"undoButton"}
{"frame":50,"dragWorld":[[0,1.05,-0.5],[0,0.5,-1.35],[0,0.45,1.35]],"frames":40}
{"frame":100,"dragWorld":[[0,1.45,0.4],[0,1.3,1.0],[0,2.1,1.0],[0,2.1,0.2]],"frames":40}
{"frame":150,"click":"startGameButton"}
{"frame":330,"chase":"enemy"}
{"frame":500,"click":"pauseButton"}
{"frame":560,"click":"unPauseButton"}
)";
  const std::string retry = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,1.05,-0.5],[0,0.5,-1.35],[0,0.45,1.35]],"frames":40}
{"frame":60,"dragWorld":[[0,1.45,0.4],[0,1.3,1.0],[0,2.1,1.0],[0,2.1,0.2]],"frames":40}
{"frame":110,"click":"startGameButton"}
{"frame":300,"click":"pauseButton"}
{"frame":305,"click":"pauseRestartButton"}
{"frame":320,"click":"startGameButton"}
{"frame":500,"chase":"enemy"}
)";
  for (const std::string& script : {ProofOf(1), undo, retry}) {
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    long popup = -1;
    RunUntil(script, 4000, false, [&](app::GameHost&, const Events& events) {
      popup = FrameOf(events, "popup", "name", "complete");
      return popup >= 0;
    });
    // The replay button is pressed once the popup is up: where the first run put it.
    ASSERT_GT(popup, 0) << script;
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    std::string shown;  // the level label while the replay plays
    Events run =
        RunUntil(script + R"({"frame":)" + std::to_string(popup + 30) + R"(,"click":"replayButton"})" + "\n",
                 8000, false, [&](app::GameHost& h, const Events& events) {
                   if (const auto* r = h.scene().GetService<game::Replays>(); r && r->Playing())
                     for (const auto* label : h.scene().FindAll<game::LevelLabel>())
                       if (const auto* t = label->gameObject().GetComponent<engine::Text>()) shown = t->text;
                   const size_t end = LineOf(events, "replay", "end");
                   return end < events.size() && events.back()["frame"] > events[end]["frame"];
                 });
    const size_t start = LineOf(run, "replay", "start"), end = LineOf(run, "replay", "end");
    ASSERT_LT(start, run.size()) << script;
    ASSERT_LT(end, run.size()) << script;
    EXPECT_EQ(Field(run[end], "matched"), true) << script;
    size_t built = 0;  // the attempt began with its level's last build
    for (size_t i = 0; i < start; ++i)
      if (run[i]["type"] == "level") built = i;
    const auto original = FightOf(run, built, start), replayed = FightOf(run, start, end);
    EXPECT_FALSE(original.empty()) << script;
    EXPECT_EQ(replayed, original) << script;
    for (size_t i = start; i < run.size(); ++i)
      for (const char* type : {"save", "analytics", "stars", "bestRun"})
        EXPECT_NE(run[i]["type"], type) << script << "\n" << run[i].dump();
    // The level's label names the level replayed, not the next one the progress is on.
    EXPECT_EQ(shown, "Level 1") << script;
    ASSERT_LT(end + 1, run.size());
    EXPECT_EQ(FrameOf(Events(run.begin() + long(end), run.end()), "popup", "name", "complete"),
              run[end]["frame"]);
  }
}

TEST_F(WatchAgainTest, TheBestRunIsReplacedOnlyByAQuickerWinAndIsWatchedAfterARestart) {
  std::string other = ProofOf(1);
  // The same vehicle, waiting three seconds before it drives at the enemy: another fight (a quicker one).
  other.replace(other.find(R"({"frame":290,"chase")"), 20, R"({"frame":470,"chase")");
  auto win = [&](const std::string& script) {
    BackToTheFirstLevel(DataDir());
    Events run = Run(script, 2500);
    EXPECT_GE(FrameOf(run, "result", "result", "complete"), 0);
    const Events kept = Of(run, "bestRun");
    return kept.empty() ? -1.0 : double(kept[0]["seconds"]);
  };
  const double first = win(ProofOf(1));
  ASSERT_GT(first, 0);
  const double second = win(other);
  ASSERT_GT(second, 0) << "the other fight is the quicker one";
  ASSERT_LT(second, first);
  const std::string quickText = StoredAt(DataDir(), BestOfLevel1).value_or("");
  // Neither a slower win nor one as quick replaces it.
  EXPECT_EQ(win(ProofOf(1)), -1.0);
  EXPECT_EQ(win(other), -1.0);
  EXPECT_TRUE(StoredAt(DataDir(), BestOfLevel1) == quickText);

  // A new game on the same data: the start screen offers the best run, and watching it plays that fight.
  BackToTheFirstLevel(DataDir());
  // Tapped as a finger would (through the screen's controls, not a script's click): the press lands between
  // frames inside the host's input pass.
  Events watched = RunUntil(R"({"frame":5,"pointer":[270,705],"down":true}
{"frame":6,"pointer":[270,705],"down":false})",
                            3000, false, [](app::GameHost&, const Events& events) {
                              return LineOf(events, "replay", "end") < events.size() &&
                                     std::count_if(events.begin(), events.end(),
                                                   [](const Json& e) { return e["type"] == "level"; }) >= 3;
                            });
  EXPECT_EQ(FrameOf(watched, "ui", "control", "bestRun"), 0);
  const size_t start = LineOf(watched, "replay", "start"), end = LineOf(watched, "replay", "end");
  ASSERT_LT(end, watched.size());
  EXPECT_EQ(Field(watched[start], "source"), "best");
  EXPECT_EQ(Field(watched[end], "matched"), true);
  BackToTheFirstLevel(DataDir());
  Events quick = Run(other, 1000);
  EXPECT_EQ(FightOf(watched, start, end), FightOf(quick, 0, quick.size()));
  // Watching ends back on the level's start screen, with nothing saved on the way.
  const Events after(watched.begin() + long(end), watched.end());
  EXPECT_GE(FrameOf(after, "ui", "control", "startPlayButton"), 0);
  for (const Json& e : after) EXPECT_NE(e["type"], "save");
}

TEST_F(WatchAgainTest, ABrokenBestRunIsKeptAsideAndTheLevelPlaysOn) {
  std::string good;
  {
    Events run = Run(ProofOf(1), 1000);
    good = StoredAt(DataDir(), BestOfLevel1).value_or("");
    ASSERT_FALSE(good.empty());
  }
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  const std::string broken[] = {
      "{not json",
      "[1,2,3]",
      with(R"("format":1)", R"("format":2)"),
      with(R"("draws":)", R"("draws":1e30,"x":)"),
      with(R"("level":"levels/level1.json")", R"("level":"levels/level2.json")"),
      with(R"("template":0)", R"("template":-3)"),
      with(R"("seed":1)", R"("seed":1.5)"),
      with(R"("frames":")", R"("frames":"!!)"),
      with(R"("timeScales":[)", R"("timeScales":[[0,1],)"),
      with(R"("a":"prepare")", R"("a":"format C:")"),
      with(R"("stepPhase":)", R"("stepPhase":5,"y":)"),
      std::string(5u << 20, ' '),
  };
  for (const std::string& text : broken) {
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    StoreAt(DataDir(), BestOfLevel1, text);
    Events run = Run(R"({"frame":5,"click":"watchBestButton"})", 20);
    EXPECT_EQ(FrameOf(run, "replay", "phase", "start"), -1) << text.substr(0, 60);
    EXPECT_EQ(FrameOf(run, "ui", "control", "bestRun"), -1) << text.substr(0, 60);
    EXPECT_TRUE(StoredAt(DataDir(), BestOfLevel1 + ".unreadable") == text) << text.substr(0, 60);
    EXPECT_FALSE(StoredAt(DataDir(), BestOfLevel1).has_value()) << text.substr(0, 60);
  }
}

// A challenge's win replays with its challenger, and is no best run of the level: the player's store keeps
// none.
TEST_F(WatchAgainTest, AChallengeWonReplaysWithItsChallengerAndKeepsNoBestRun) {
  const Events exported = Run(ProofOf(1) + R"({"frame":960,"click":"challengeButton"})" + "\n", 970);
  const Json* note = First(exported, "challenge");
  ASSERT_TRUE(note);
  challenge_ = (dir_ / "from-a-friend.json").string();
  std::filesystem::copy_file(Field(*note, "path").get<std::string>(), challenge_);
  std::filesystem::remove_all(DataDir());
  std::filesystem::create_directories(DataDir());
  Events run = RunUntil(
      ProofOf(1) + R"({"frame":1200,"click":"replayButton"})" + "\n", 3000, false,
      [](app::GameHost&, const Events& events) { return LineOf(events, "replay", "end") < events.size(); });
  const size_t start = LineOf(run, "replay", "start"), end = LineOf(run, "replay", "end");
  ASSERT_LT(end, run.size());
  EXPECT_EQ(Field(run[end], "matched"), true);
  EXPECT_EQ(FightOf(run, start, end), FightOf(run, 0, start));
  const Events enemies = Of(Events(run.begin() + long(start), run.begin() + long(end)), "enemy");
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(Field(enemies[0], "activated"), "Challenger");
  EXPECT_FALSE(StoredAt(DataDir(), BestOfLevel1).has_value());
}

// Replay pressed again on the popup a replay came back to plays the fight once more.
TEST_F(WatchAgainTest, AWinReplaysAgainAndAgain) {
  const Events run = RunUntil(ProofOf(1) + R"({"frame":1000,"click":"replayButton"}
{"frame":2000,"click":"replayButton"})" +
                                  "\n",
                              3200, false, [](app::GameHost&, const Events& events) {
                                return std::count_if(events.begin(), events.end(), [](const Json& e) {
                                         return e["type"] == "replay" && Field(e, "phase") == "end";
                                       }) == 2;
                              });
  std::vector<Json> ends;
  for (const Json& e : Of(run, "replay"))
    if (Field(e, "phase") == "end") ends.push_back(e);
  ASSERT_EQ(ends.size(), 2u);
  for (const Json& end : ends) EXPECT_EQ(Field(end, "matched"), true) << end.dump();
}
