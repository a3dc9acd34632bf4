// Challenges: a won vehicle exported from the complete popup and played by a friend as the level's enemy.
#include <fstream>

#include "app/game/ExitCode.h"
#include "engine/core/AssetError.h"
#include "engine/ui/Text.h"
#include "game/drawing/Challenge.h"
#include "game/drawing/SphereConnector.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;

using ChallengeTest = ScenarioTest;

namespace {

std::string LevelProof(const std::string& name) {
  return ReadFile(std::string(INKDERBY_SOURCE) + "/tests/scenario/levels/" + name);
}

// The standard vehicle as a friend's challenge of level 1, played on the seed it names.
game::Challenge StandardChallenge() {
  game::Challenge c;
  c.level = "levels/level1.json";
  c.levelNumber = 1;
  c.seed = 1;
  c.name = "Standard";
  c.strokes = {{{0, 1.05f, -0.5f}, {0, 0.5f, -1.35f}, {0, 0.45f, 1.35f}}};
  return c;
}

engine::GameObject* Named(engine::GameObject& o, std::string_view name) {
  if (o.name() == name) return &o;
  for (const auto& child : o.children())
    if (engine::GameObject* found = Named(*child, name)) return found;
  return nullptr;
}

engine::GameObject* Named(engine::Scene& scene, std::string_view name) {
  for (const auto& root : scene.roots())
    if (engine::GameObject* found = Named(*root, name)) return found;
  return nullptr;
}

// The joints of the vehicle line: each sphere's joints to its neighbours, and one for a sphere on the body.
size_t JointsUnder(const engine::GameObject& root) {
  std::vector<game::SphereConnector*> spheres;
  root.GetComponentsInChildren(spheres, true);
  size_t joints = 0;
  for (game::SphereConnector* s : spheres)
    joints += s->HingeJoints.size() + (s->HasContactWithPlayer ? 1 : 0);
  return joints;
}

}  // namespace

TEST_F(ChallengeTest, AChallengeExportedAfterAWinPitsThePlayersVehicleAgainstAFriend) {
  // The level-1 proof wins with a two-stroke vehicle; its popup is up by frame 945.
  const Events won = Run(LevelProof("level1.win.jsonl") +
                             "{\"frame\":960,\"click\":\"challengeButton\"}\n{\"frame\":961,\"quit\":true}\n",
                         1000);
  const Json* vehicle = First(won, "vehicle");
  const Json* exported = First(won, "challenge");
  ASSERT_TRUE(vehicle && exported);
  EXPECT_EQ(Field(*exported, "phase"), "export");
  const std::filesystem::path file = Field(*exported, "path").get<std::string>();
  EXPECT_EQ(file.parent_path(), std::filesystem::path(DataDir()) / "challenges");
  const game::Challenge challenge = game::Challenge::Read(file);
  EXPECT_EQ(challenge.level, "levels/level1.json");
  EXPECT_EQ(challenge.strokes.size(), 2u);

  // A friend plays it: the level's own enemy is gone, the challenger stands in its place.
  challenge_ = file.string();
  size_t challengerJoints = 0;
  std::string caption;
  const Events played =
      RunUntil(LevelProof("level1.win.jsonl"), 400, false, [&](app::GameHost& h, const Events& e) {
        if (engine::GameObject* icon = Named(h.scene(), "EnemyIconParent"); icon && caption.empty())
          if (engine::GameObject* words = icon->FindChild("Caption"))
            caption = words->GetComponent<engine::Text>()->text;
        if (!First(e, "enemy")) return false;
        if (engine::GameObject* c = Named(h.scene(), "Challenger")) challengerJoints = JointsUnder(*c);
        return true;
      });
  const Json* enemy = First(played, "enemy");
  ASSERT_TRUE(enemy);
  EXPECT_EQ(Of(played, "enemy").size(), 1u) << "the challenger alone";
  EXPECT_EQ(Field(*enemy, "activated"), "Challenger");
  EXPECT_EQ(Field(*enemy, "spheres"), Field(*vehicle, "spheres"));
  EXPECT_EQ(Field(*enemy, "wheels"), Field(*vehicle, "wheels"));
  EXPECT_EQ(challengerJoints, Field(*vehicle, "joints").get<size_t>());
  const Json* icon = First(played, "enemyIcon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(Field(*icon, "picture"), game::ChallengerPicture);
  EXPECT_EQ(caption, challenge.name) << "the start screen names the challenger";
}

TEST_F(ChallengeTest, BeatingAChallengeSaysSoAndLeavesTheSavedProgressAlone) {
  const std::filesystem::path file = StandardChallenge().WriteInto(dir_ / "from-a-friend");
  challenge_ = file.string();
  std::string said;
  // Muted on the way: the player's settings are kept as in any game.
  const std::string mute = R"({"frame":1,"click":"settingsButton"}
{"frame":2,"click":"muteButton"}
{"frame":3,"click":"settingsCloseButton"}
)";
  const Events events =
      Run(mute + StandardDrawAndGo() + "{\"frame\":300,\"key\":\"W\"}\n", 430, true, [&](app::GameHost& h) {
        if (engine::GameObject* note = Named(h.scene(), "ChallengeNote"))
          if (auto* text = note->GetComponent<engine::Text>()) said = text->text;
      });
  ASSERT_TRUE(First(events, "result"));
  const Events notes = Of(events, "challenge");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(Field(notes[0], "phase"), "beaten");
  EXPECT_EQ(said, "Challenge beaten!");
  EXPECT_EQ(ReadFile(std::filesystem::path(DataDir()) / "analytics.jsonl").find("progression"),
            std::string::npos)
      << "no analytics of the level";

  // The player's own game starts where it stood: on level 1, muted.
  challenge_.clear();
  const Events next = Run("", 2);
  const Json* level = First(next, "level");
  const Json* settings = First(next, "settings");
  ASSERT_TRUE(level && settings);
  EXPECT_EQ(Field(*level, "levelIndex"), 0);
  EXPECT_EQ(Field(*settings, "muted"), true);
}

TEST_F(ChallengeTest, AChallengeTheGameCannotPlayIsRefusedAtStartNamingWhatIsWrong) {
  const std::string good = StandardChallenge().ToText();
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Back and forth over the whole drawing surface, far past what the gauge lets a player draw.
  std::string scribble = "[";
  for (int i = 0; i < 200; ++i)
    scribble += std::string(i ? "," : "") + "[0," + std::to_string(500 + 10 * (i % 2) + i * 5) + "," +
                std::to_string(i % 2 ? 1400 : -1400) + "]";
  scribble += "]";
  const struct {
    const char* what;
    std::string text;
    std::string says;
  } cases[] = {
      {"broken JSON", "{\"version\":1,", "/: not JSON"},
      {"an unknown level", with("levels/level1.json", "levels/level99.json"), "/level/path: no level"},
      {"a level climbing out", with("levels/level1.json", "../assets/levels/level1.json"),
       "/level/path: a path"},
      {"another level's number", with("\"number\":1", "\"number\":2"),
       "/level: levels/level1.json is not level 2"},
      {"a number past the list", with("\"number\":1", "\"number\":13"), "is not level 13 of this game"},
      {"a level with no enemy", with("levels/level1.json", "levels/workshop.json"),
       "has no enemy to stand in for"},
      {"more than the gauge", with("[[0,1050,-500],[0,500,-1350],[0,450,1350]]", scribble),
       "/strokes: the drawing lays"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = dir_ / "hostile.json";
    std::ofstream(file, std::ios::trunc) << c.text;
    app::HostOptions o;
    o.headless = true;
    o.assetsDir = INKDERBY_ASSETS;
    o.dataDir = DataDir();
    o.challenge = file.string();
    app::GameHost host(o);
    try {
      host.Boot();
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::exception& e) {
      EXPECT_EQ(app::ExitCodeFor(e), 2) << c.what;
      EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": /", 0), 0u) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(DataDir()) / "challenges"));
}
