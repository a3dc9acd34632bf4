// Live tuning with --dev: configuration edits through the console's path, saved in place, and changed files
// reloaded into the running game, on a copy of the assets.
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

#include <fstream>
#include <functional>

#include "app/game/LiveTuning.h"
#include "engine/core/AssetError.h"
#include "engine/core/Template.h"
#include "game/core/Config.h"
#include "game/core/LevelCreator.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "tests/support/BrokenAssets.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

// Rewrites a file that already exists and moves its time two seconds past its former one, whatever
// the clock says. Two writes in a row take a file from T to T+2 and then T+4, so each counts as a
// change.
void WriteFile(const fs::path& p, const std::string& text) {
  // Read before the write, which would replace it; this overload throws when the file does not
  // exist.
  const auto before = fs::last_write_time(p);
  // The unnamed stream is closed at the end of this statement, so no late flush can overwrite the
  // time set below.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  // Past any coarse clock tick, so the change is seen whatever the file system's time resolution.
  fs::last_write_time(p, before + std::chrono::seconds(2));
}

// Swaps the first occurrence and leaves later ones alone. Text that is not found fails the test
// but comes back unchanged, so an asset whose wording has moved on is reported here and not as a
// puzzling mismatch later.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Gives each test a private copy of the assets to edit, and two probes into the running game: one
// for the identity and content of the level, one for the place of the player's body.
class LiveTuningTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    CopyAssets();
    level_ = "levels/level1.json";
  }
  fs::path Asset(const std::string& relative) const { return dir_ / "assets" / relative; }

  /// The live level object and the names of its children, from the scene dump.
  static std::string LevelTree(app::GameHost& h) {
    const game::LevelPrefab* level = game::ServiceLocator::LevelCreator()->CurrentLevel();
    if (!level) return {};
    // Index and generation together identify the object, so two equal strings mean the same level
    // object, and a rebuild shows even where the children's names have not changed.
    std::string out = std::to_string(level->gameObject().Id().index) + ":" +
                      std::to_string(level->gameObject().Id().generation);
    const auto dump = engine::DumpScene(h.scene());
    // The dump's entry is found by the level's name; its children's names then follow the id, as
    // in "12:3 Ground ...".
    for (const auto& o : dump["objects"])
      if (o["name"] == level->gameObject().name())
        for (const auto& child : o["children"]) out += " " + child["name"].get<std::string>();
    return out;
  }
  static float PlayerX(app::GameHost& h) {
    // The value -99 matches no expected offset, so a missing body fails the comparison and does
    // not crash the test.
    auto bodies = h.scene().FindAll<game::PlayerConnectedPart>();
    return bodies.empty() ? -99.0f : bodies[0]->transform().position().x;
  }
};

// Edits four values while a level plays, saves them, and restarts. The running level must keep the
// old values, the file must differ in those four places alone, and the restarted level must use
// the new ones.
TEST_F(LiveTuningTest, AnEditAppliesAtTheNextStartAndSaveChangesOnlyThoseValuesInTheFile) {
  const std::string original = ReadFile(Asset("config.json"));
  std::vector<float> playerX;
  Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":20,"click":"restartLevelButton2"})",
      40, true, [&](app::GameHost& h) {
        // The edits happen at frame 10, between the start at 5 and the restart at 20; frame 25
        // samples the body again in the restarted level.
        if (h.FrameIndex() != 10) {
          if (h.FrameIndex() == 25) playerX.push_back(PlayerX(h));
          return;
        }
        app::ConfigEditor& editor = h.tuning()->editor();
        // The pointers are JSON Pointers, in which "~1" stands for a slash inside a key. The float
        // values must reach the file in short form, -0.4 and not the longer digits of the nearest
        // float, which the text comparison below checks.
        for (auto [pointer, value] : std::initializer_list<std::pair<const char*, nlohmann::json>>{
                 {"/Настройки джоинтов/SpringForce", app::ConfigEditor::Number(250)},
                 {"/0-левое колесо, 1-игрок, 2-правое колесо/OffsetPositions",
                  {app::ConfigEditor::Number(-0.4f), app::ConfigEditor::Number(0.25f),
                   app::ConfigEditor::Number(0.4f)}},
                 {"/Создание врага/AudioAssets/Audio1/Volume", app::ConfigEditor::Number(0.3f)},
                 {"/Задержка перед показом окна проигрыша~1победы/TimeToShowFinishUI", 1500}})
          EXPECT_EQ(editor.Edit(pointer, value), std::nullopt) << pointer;
        // Edit has accepted 250 by now, but the configuration in use must still say 200.
        EXPECT_EQ(game::ServiceLocator::Config()->SpringForce, 200) << "the level playing keeps its values";
        playerX.push_back(PlayerX(h));
        ASSERT_EQ(editor.Save(), std::nullopt);
        EXPECT_TRUE(editor.unsaved().empty());
        EXPECT_TRUE(editor.HasPending()) << "saved, but still waiting for the next start";
      });
  // The expected text is the original with four replacements, so comparing whole files also proves
  // that key order, spacing and all other values survive the save.
  std::string expected = Replace(original, R"("SpringForce": 200)", R"("SpringForce": 250)");
  // The middle offset belongs to the player's body, as the key itself says, which is why its x is
  // expected to go from 0 to 0.25 below.
  expected =
      Replace(expected, R"("OffsetPositions": [-0.4, 0, 0.4])", R"("OffsetPositions": [-0.4, 0.25, 0.4])");
  expected = Replace(expected, R"("Volume": 0.6)", R"("Volume": 0.3)");
  expected = Replace(expected, R"("TimeToShowFinishUI": 2000)", R"("TimeToShowFinishUI": 1500)");
  EXPECT_EQ(ReadFile(Asset("config.json")), expected);
  // Checked with ASSERT because the next lines index both samples.
  ASSERT_EQ(playerX.size(), 2u);
  EXPECT_FLOAT_EQ(playerX[0], 0.0f);
  EXPECT_FLOAT_EQ(playerX[1], 0.25f) << "the restart built the level with the edited offsets";
}

// Feeds each bad value in twice, once through the editor and once written into the file and
// loaded, and wants the same message from both. The cases cover range, type, list length,
// enumeration, unknown key and a rule between two fields.
TEST_F(LiveTuningTest, ARefusedEditSaysWhatTheFileWouldSayAndChangesNothing) {
  const std::string original = ReadFile(Asset("config.json"));
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* fileFrom;  // the same value written into the file: the text replaced, and by what
    const char* fileTo;
  } cases[] = {
      {"/Настройки линии/DelayBetweenPlay", -1, R"("DelayBetweenPlay": 3000)", R"("DelayBetweenPlay": -1)"},
      {"/Настройки джоинтов/SpringForce", "stiff", R"("SpringForce": 200)", R"("SpringForce": "stiff")"},
      {"/Настройки джоинтов/DampingForce", -5, R"("DampingForce": 5000)", R"("DampingForce": -5)"},
      {"/0-левое колесо, 1-игрок, 2-правое колесо/OffsetPositions", {0.5}, "[-0.4, 0, 0.4]", "[0.5]"},
      {"/TutorialType", "Sometimes", R"("MoveInfinitive")", R"("Sometimes")"},
      {"/Настройки джоинтов/Stiffness", 3, R"("MinLimit")", R"("Stiffness": 3, "MinLimit")"},
      // Limits the wrong way round: every joint drawn after the edit stopped the game.
      {"/Настройки джоинтов/MinLimit", 600, R"("MinLimit": -20)", R"("MinLimit": 600)"},
  };
  // No input is scripted; all cases run within frame 2, against one editor.
  Run("", 5, true, [&](app::GameHost& h) {
    if (h.FrameIndex() != 2) return;
    app::ConfigEditor& editor = h.tuning()->editor();
    for (const Case& c : cases) {
      auto error = editor.Edit(c.pointer, c.value);
      ASSERT_TRUE(error) << c.pointer;
      // Each case starts from the original text, so the faults do not pile up in the file.
      WriteFile(Asset("config.json"), Replace(original, c.fileFrom, c.fileTo));
      // Stays empty if the loader accepts the file, and the comparison with the editor's message
      // then fails.
      std::string fromFile;
      try {
        game::Config::Load(Asset("config.json").string(), "config.json", h.scene().templates());
      } catch (const engine::AssetError& e) {
        fromFile = e.what();
      }
      EXPECT_EQ(*error, fromFile) << c.pointer;
      EXPECT_NE(error->find(std::string("config.json: ") + c.pointer), std::string::npos) << *error;
    }
    // After seven refusals the pending record must be as it was: SpringForce still 200 in spite of
    // "stiff", and three offsets in spite of the one-element list.
    EXPECT_TRUE(editor.unsaved().empty());
    EXPECT_FALSE(editor.HasPending());
    EXPECT_EQ(editor.pending().SpringForce, 200);
    EXPECT_EQ(editor.pending().OffsetPositions.size(), 3u);
  });
}

// Shows that Save checks the merged text and not just the edit. A MinLimit of 100 fits under the
// 500 of the record being edited, but the file has meanwhile dropped MaxLimit to 50, so writing
// 100 would put the limits the wrong way round.
TEST_F(LiveTuningTest, SaveRefusesATextThatBootWouldRefuse) {
  // Each edit is checked against the record being edited; the file may hold other values by now (changed by
  // hand while a reload of another file failed), and the two limits together must still be the right way
  // round.
  const std::string original = ReadFile(Asset("config.json"));
  const std::string changed = Replace(original, R"("MaxLimit": 500)", R"("MaxLimit": 50)");
  Run("", 3, true, [&](app::GameHost& h) {
    if (h.FrameIndex() != 1) return;
    app::ConfigEditor& editor = h.tuning()->editor();
    // Accepted here, which proves that the refusal below comes from Save.
    ASSERT_EQ(editor.Edit("/Настройки джоинтов/MinLimit", 100), std::nullopt);
    // Written directly and not through WriteFile: this test does not poll for reloads, so the
    // file's time does not matter.
    std::ofstream(Asset("config.json"), std::ios::binary | std::ios::trunc) << changed;
    std::optional<std::string> error = editor.Save();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("config.json: /Настройки джоинтов/MinLimit: MinLimit must not be above MaxLimit"),
              std::string::npos)
        << *error;
  });
  // Compared with the changed text, not the original: the refused save must keep the edit made by
  // hand.
  EXPECT_EQ(ReadFile(Asset("config.json")), changed) << "nothing written";
}

// Takes one run through a good level change at frame 10, a broken level at 30, a broken
// configuration at 50 and a restart at 75, recording the level's identity after each.
TEST_F(LiveTuningTest, AChangedLevelIsRebuiltAndABrokenOneLeavesTheLevelRunning) {
  const std::string level = ReadFile(Asset("levels/level1.json"));
  const std::string config = ReadFile(Asset("config.json"));
  std::string before, rebuilt, afterBrokenLevel, afterBrokenConfig, afterRestart;
  std::vector<std::string> warnings;
  // Start is clicked a second time at frame 60 because the rebuild at 10 puts the level back on
  // its start screen; without it the restart at 75 would not come out of a level in play.
  Events run = Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":60,"click":"startPlayButton"}
{"frame":75,"click":"restartLevelButton2"})",
                   90, true, [&](app::GameHost& h) {
                     // Moves the warnings out of the host after each poll, so that each is
                     // collected once.
                     auto poll = [&] {
                       h.PollReload();
                       for (const auto& w : h.warnings()) warnings.push_back(w);
                       h.warnings().clear();
                     };
                     switch (h.FrameIndex()) {
                       case 10:
                         before = LevelTree(h);
                         WriteFile(Asset("levels/level1.json"),
                                   Replace(level, R"("name": "Ground")", R"("name": "Meadow")"));
                         poll();
                         rebuilt = LevelTree(h);
                         break;
                       case 30:
                         // Well-formed, but a value the physics world refuses.
                         WriteFile(Asset("levels/level1.json"),
                                   Replace(Replace(level, R"("name": "Ground")", R"("name": "Meadow")"),
                                           R"("friction": 1.0)", R"("friction": -1.0)"));
                         poll();
                         afterBrokenLevel = LevelTree(h);
                         break;
                       case 50:
                         // The level file from frame 30 is still broken at this point, so this
                         // poll has two files to deal with.
                         WriteFile(Asset("config.json"),
                                   Replace(config, R"("MoveSpeed": 2)", R"("MoveSpeed": "fast")"));
                         poll();
                         afterBrokenConfig = LevelTree(h);
                         break;
                       case 80:
                         afterRestart = LevelTree(h);
                         break;
                       default:
                         break;
                     }
                   });
  // An empty tree would let the next check pass without a level having been there at all.
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.find("Meadow"), std::string::npos);
  EXPECT_NE(rebuilt.find("Meadow"), std::string::npos) << "the level was built again from the changed file";
  // The strings hold the object's id, so equality rules out a rebuild that happened to give the
  // same children.
  EXPECT_EQ(afterBrokenLevel, rebuilt) << "a level file that does not load leaves the running level alone";
  EXPECT_EQ(afterBrokenConfig, rebuilt);
  EXPECT_NE(afterRestart.find("Meadow"), std::string::npos)
      << "a restart still builds from the last good files";
  EXPECT_NE(afterRestart, rebuilt) << "a new level object";

  Events reloads = Of(run, "reload");
  // One event for each of the three polls, the successful one included; the indexes below depend
  // on this count.
  ASSERT_EQ(reloads.size(), 3u);
  EXPECT_EQ(reloads[0]["files"], Json::array({"levels/level1.json"}));
  EXPECT_FALSE(reloads[0].contains("error"));
  EXPECT_EQ(reloads[1]["error"],
            "levels/level1.json: /children/0/components/0/friction: friction must not be negative");
  EXPECT_EQ(reloads[2]["error"], "config.json: /Настройки передвижения/MoveSpeed: expected a number");
  EXPECT_EQ(reloads[2]["files"], Json::array({"config.json", "levels/level1.json"}))
      << "the level file that failed is still to be read again";
  // The successful reload gives no warning, so three events go with two warnings.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "reload: " + reloads[1]["error"].get<std::string>());
  // The start, then the rebuild and the restart at frame 75, each built twice as every restart is.
  EXPECT_EQ(Of(run, "level").size(), 5u);
}

// Runs the shared table of broken assets through the reload path and wants the messages listed
// there, with the level object untouched. A stroke and a launch at the end show that the game
// still plays with a template that is broken on disk.
TEST_F(LiveTuningTest, AReloadRefusesWhatBootRefusesAndTheLevelPlaysOnAsItWas) {
  const fs::path assets = dir_ / "assets";
  PlantOutside(assets);
  const std::vector<BrokenAsset> cases = BrokenAssets();
  // Points into the vector, which is const and outlives the run, so the pointer stays good inside
  // the callback.
  const BrokenAsset* sphere = nullptr;
  for (const BrokenAsset& c : cases)
    if (c.file == "templates/sphere.json") sphere = &c;
  ASSERT_TRUE(sphere);
  // From frame 10, one case a frame: the file written broken and polled, then put back and polled. Then the
  // sphere template is broken for good before the first stroke, which must still be laid as boot checked it.
  constexpr long First = 10;
  // The first frame after the cases. With 20 cases they take frames 10 to 29, the sphere breaks at
  // 30, Start is clicked at 35, the stroke begins at 40, Go! comes at 110 and the run ends at 310.
  const long broken = First + long(cases.size());
  std::vector<std::string> reports, before, after;
  // Gives just the opening of a script line, up to the comma after the frame; the caller adds the
  // action and the closing brace.
  auto script = [](long f) { return "{\"frame\":" + std::to_string(f) + ","; };
  Events run = Run(script(broken + 5) + R"("click":"startPlayButton"})" + "\n" + script(broken + 10) +
                       R"("dragWorld":)" + StandardStroke + R"(,"frames":60})" + "\n" + script(broken + 80) +
                       R"("click":"startGameButton"})",
                   broken + 80 + 200, true, [&](app::GameHost& h) {
                     const long i = h.FrameIndex() - First;
                     if (h.FrameIndex() == broken) {
                       // Not put back afterwards, so the stroke and the launch run while the file
                       // on disk is broken.
                       WriteFile(assets / sphere->file, BrokenText(*sphere, assets));
                       h.PollReload();
                       reports.push_back(h.tuning()->lastReport());
                     }
                     // Frames before the first case give a negative index and those after the last
                     // one are past the end; both have nothing to do here.
                     if (i < 0 || i >= long(cases.size())) return;
                     const BrokenAsset& c = cases[size_t(i)];
                     const std::string original = ReadFile(assets / c.file);
                     before.push_back(LevelTree(h));
                     WriteFile(assets / c.file, BrokenText(c, assets));
                     h.PollReload();
                     // A case that is wrongly accepted records "reloaded", which cannot contain
                     // the expected message and so names the failure plainly.
                     reports.push_back(h.tuning()->lastFailed() ? h.tuning()->lastReport() : "reloaded");
                     after.push_back(LevelTree(h));
                     // Putting the text back also moves the file's time on, so the second poll
                     // sees it. That poll must succeed, or the next case would start with this
                     // one's fault still in place.
                     WriteFile(assets / c.file, original);
                     h.PollReload();
                     EXPECT_FALSE(h.tuning()->lastFailed()) << h.tuning()->lastReport();
                   });
  // One report for each case and one more for the sphere at the end.
  ASSERT_EQ(reports.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    // The table cannot know the scratch folder's path, so its placeholder is filled in here.
    const std::string says = Replaced(cases[i].says, "{OUTSIDE}", dir_.Path().string());
    EXPECT_NE(reports[i].find(says), std::string::npos) << cases[i].to << "\n" << reports[i];
    EXPECT_EQ(after[i], before[i]) << cases[i].to << ": the running level was rebuilt";
  }
  EXPECT_NE(reports.back().find(sphere->says), std::string::npos) << reports.back();
  Events vehicles = Of(run, "vehicle");
  ASSERT_EQ(vehicles.size(), 1u) << "the stroke and Go! played on the spheres boot checked";
  EXPECT_GT(vehicles[0]["spheres"].get<int>(), 3);
}

}  // namespace

// Go! is clicked at frame 80 and the level is rebuilt at 120, while the vehicle is still settling.
// Whichever of the three ways causes the rebuild, the launch must end there and the new level must
// wait on its start screen.
TEST_F(LiveTuningTest, ARebuildDuringTheLaunchsSettlingEndsTheLaunch) {
  const std::string level = ReadFile(Asset("levels/level1.json"));
  struct Case {
    const char* label;
    bool reload;  // else the developer command
  };
  // GoToNextLevel built the next level and showed nothing: no Start, no Go!, a soft-lock found by the soak.
  for (const Case& c :
       {Case{"ResetLevel", false}, Case{"GoToNextLevel", false}, Case{"a changed level file", true}}) {
    SCOPED_TRACE(c.label);
    std::string script = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":)" +
                         StandardStroke + R"(,"frames":60}
{"frame":80,"click":"startGameButton"})";
    // The two commands go through the script's console; the changed file is written by the
    // callback below, at the same frame 120, so that one set of checks serves all three cases.
    if (!c.reload) script += std::string("\n{\"frame\":120,\"console\":\"") + c.label + "\"}";
    // The run lasts 320 frames, 200 of them after the rebuild, which gives a launch that was not
    // cancelled time to show itself.
    Events run = Run(script, 80 + 180 + 60, true, [&](app::GameHost& h) {
      if (!c.reload || h.FrameIndex() != 120) return;
      WriteFile(Asset("levels/level1.json"), Replace(level, R"("name": "Ground")", R"("name": "Meadow")"));
      h.PollReload();
    });
    // The last level event must fall on the rebuild's own frame; otherwise the checks below would
    // be about some other level.
    ASSERT_EQ(Of(run, "level").back()["frame"], 120) << "rebuilt while the vehicle settled";
    EXPECT_TRUE(Of(run, "vehicle").empty()) << "no vehicle handed over to the new level";
    EXPECT_TRUE(Of(run, "enemy").empty()) << "no enemy woken in the new level";
    for (const auto& e : Of(run, "phase")) EXPECT_NE(e["phase"], "Playing");
    bool startShown = false;
    for (const auto& e : Of(run, "ui")) {
      EXPECT_FALSE(e["control"] == "pauseButton" && e["active"] == true);
      // Start has already been on show before the click at frame 5, so only showings from frame
      // 120 on count.
      startShown |= e["frame"] >= 120 && e["control"] == "startPlayButton" && e["active"] == true;
    }
    EXPECT_TRUE(startShown) << "the rebuilt level opens on its start screen";
  }
}

// Polls after two writes by the game itself, an exported enemy and a saved configuration, and then
// after one made from outside. Just the last may cause a reload.
TEST_F(LiveTuningTest, TheGamesOwnWritesAreNotReloadsAndLaterChangesStillAre) {
  createEnemy_ = true;
  level_ = "levels/workshop.json";  // an enemy drawn there has nothing to let go of
  const std::string level = ReadFile(Asset(level_));
  std::string madeBefore, madeAfter;
  // Identifies the drawn enemy by index and generation, so one built again in its place would not
  // pass for the same.
  auto made = [] {
    const engine::GameObject* enemy = game::ServiceLocator::InputController()->CreatedEnemy();
    return enemy ? std::to_string(enemy->Id().index) + ":" + std::to_string(enemy->Id().generation)
                 : std::string("none");
  };
  Events run = Run(StandardDrawAndGo() + R"({"frame":300,"console":"ExportEnemy drawn"})", 304, true,
                   [&](app::GameHost& h) {
                     if (h.FrameIndex() == 301) {
                       madeBefore = made();
                       h.PollReload();  // sees the exported enemy
                     } else if (h.FrameIndex() == 302) {
                       app::ConfigEditor& editor = h.tuning()->editor();
                       ASSERT_EQ(editor.Edit("/Настройки джоинтов/SpringForce", 2500), std::nullopt);
                       ASSERT_EQ(editor.Save(), std::nullopt);
                       h.PollReload();  // sees the saved configuration
                       madeAfter = made();
                     } else if (h.FrameIndex() == 303) {
                       // The counter-check: without a change that must be noticed, the test would
                       // also pass if polling did nothing.
                       WriteFile(Asset(level_), Replace(level, R"("name": "Ground")", R"("name": "Meadow")"));
                       h.PollReload();
                     }
                   });
  // If the export had not happened, the poll at frame 301 would have had nothing to overlook.
  ASSERT_NE(First(run, "export"), nullptr);
  // Needed because two results of "none" would satisfy the next comparison.
  EXPECT_NE(madeBefore, "none");
  EXPECT_EQ(madeAfter, madeBefore) << "the enemy just drawn is still there";
  EXPECT_NE(ReadFile(Asset("config.json")).find(R"("SpringForce": 2500)"), std::string::npos);
  Events reloads = Of(run, "reload");
  ASSERT_EQ(reloads.size(), 1u) << "only the change made by another hand";
  EXPECT_EQ(reloads[0]["files"], Json::array({level_}));
}

// Saves once with config.json itself a link and once with a link lying at a neighbouring name. The
// first must be written through and stay a link; the target of the second must not be touched.
TEST_F(LiveTuningTest, SaveWritesTheFileALinkNamesAndNothingALinkPlantedBesideItNames) {
  const fs::path outside = dir_ / "outside.txt";
  struct Case {
    const char* label;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"config.json is a link",
       [&] {
         // The real file moves into a subfolder, and the link's relative target is resolved from
         // the link's own folder.
         fs::create_directories(Asset("kept"));
         fs::rename(Asset("config.json"), Asset("kept/config.json"));
         fs::create_symlink("kept/config.json", Asset("config.json"));
       }},
      {"a link planted at the name the old save wrote to",
       [&] { fs::create_symlink(outside, Asset("config.json.saving")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Copied afresh for each case, so the second does not inherit the first one's link.
    CopyAssets();
    std::ofstream(outside, std::ios::trunc) << "outside";
    // Tells the cases apart by address, which works because the loop variable is a reference into
    // the array.
    const bool linked = &c == &cases[0];
    c.plant();
    // Read after planting, so in the first case this already goes through the link.
    const std::string original = ReadFile(Asset("config.json"));
    Events run = Run("", 3, true, [&](app::GameHost& h) {
      if (h.FrameIndex() != 1) return;
      app::ConfigEditor& editor = h.tuning()->editor();
      ASSERT_EQ(editor.Edit("/Настройки джоинтов/SpringForce", 2500), std::nullopt);
      ASSERT_EQ(editor.Save(), std::nullopt);
      h.PollReload();
    });
    EXPECT_EQ(ReadFile(Asset("config.json")),
              Replace(original, R"("SpringForce": 200)", R"("SpringForce": 2500)"));
    // Renaming a finished temporary file over the link would leave a plain file here, with the
    // right text but the link lost.
    EXPECT_EQ(fs::is_symlink(Asset("config.json")), linked);
    EXPECT_EQ(ReadFile(outside), "outside");
    EXPECT_TRUE(Of(run, "reload").empty()) << "the save is the game's own write, under either name";
    // rfind with position 0 tests whether the name starts with ".config"; npos means it does not.
    for (const auto& entry : fs::directory_iterator(Asset("")))
      EXPECT_EQ(entry.path().filename().string().rfind(".config", 0), std::string::npos)
          << "a temporary file was left: " << entry.path();
  }
}

// Changes a level file during a recorded session, which must be refused with a warning, then
// replays the recording and compares the two event logs line by line.
TEST_F(LiveTuningTest, ARecordedSessionReloadsNothingSoItsReplayPlaysTheSame) {
  const std::string level = ReadFile(Asset("levels/level1.json"));
  // Builds the options anew for each host, so the two runs differ in nothing but recording and
  // replaying.
  auto options = [&] {
    app::HostOptions o;
    o.assetsDir = assets_;
    o.dataDir = DataDir();
    o.level = level_;
    o.headless = true;
    o.dev = true;
    return o;
  };
  app::HostOptions recording = options();
  recording.record = (dir_ / "session.jsonl").string();
  std::vector<std::string> recorded, replayed, warnings;
  {
    // The block destroys this host before the replay creates its own.
    app::GameHost host(recording);
    // Attached before Boot, so that events from booting are part of the comparison too.
    host.AddEventSink([&](const engine::EventLog::Line& l) { recorded.push_back(l.dump()); });
    host.Boot();
    for (long f = 0; f < 40; ++f) {
      // Pressed at frame 5 and released at frame 6.
      if (f == 5 || f == 6) host.SetDeviceKey("Return", f == 5);  // Start
      if (f == 20) {
        WriteFile(Asset("levels/level1.json"), Replace(level, R"("name": "Ground")", R"("name": "Meadow")"));
        host.PollReload();
        warnings = host.warnings();
      }
      // A fixed step of one frame's length keeps the machine's speed out of the recording.
      host.Frame(1.0f / float(recording.fps));
    }
    host.Shutdown();
  }
  // The replay must boot from the level the recording booted from, so the change is undone first.
  WriteFile(Asset("levels/level1.json"), level);
  app::HostOptions replay = options();
  // The recorded session serves as the replay's input script.
  replay.script = recording.record;
  {
    app::GameHost host(replay);
    host.AddEventSink([&](const engine::EventLog::Line& l) { replayed.push_back(l.dump()); });
    host.Boot();
    while (!host.QuitRequested() && host.FrameIndex() < 100) host.Frame(1.0f / float(replay.fps));
    host.Shutdown();
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("not reloaded: the session is recorded (--record)"), std::string::npos)
      << warnings[0];
  EXPECT_EQ(replayed, recorded);
  size_t levels = 0;
  // Each comparison adds 0 or 1, which counts the lines that report a level.
  for (const std::string& line : recorded) levels += line.find(R"("type":"level")") != std::string::npos;
  EXPECT_EQ(levels, 1u) << "started, and not rebuilt by the change";
}
