// Authoring enemies by drawing them: the enemy-creation mode, the export, and the exported file played back.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/physics/components/HingeJoint.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/EnemyExport.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/EnemyController.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "tests/support/ScenarioFixture.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

// A stroke from the body down to the rear spawner only: the front wheels are made but nothing holds them.
const char* DrawRearOnly = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,1.05,-0.3],[0,0.7,-0.9],[0,0.45,-1.2]],"frames":40}
{"frame":60,"dragWorld":[[0,1.3,0.4],[0,1.7,0.1],[0,1.7,-0.4]],"frames":30}
{"frame":100,"click":"startGameButton"}
{"frame":300,"console":"ExportEnemy roundtrip"}
)";

// What makes an enemy the same vehicle: its parts, joints, lists and the pose of each part
// relative to the body.
struct Shape {
  // Counts of zero also stand for absence: driverWheels stays 0 when the enemy has no controller.
  size_t spheres = 0, joints = 0, wheelObjects = 0, driverWheels = 0, connectors = 0, bodyHolders = 0;
  // Names repeat in a drawn vehicle (every stroke starts at "Connector0") and are made unique by the export,
  // so parts are compared as sorted lists.
  std::vector<std::pair<std::string, int>> layers;  // part name, layer
  // A multiset ignores the order of the children, so two vehicles match when the same joint counts
  // occur equally often, whichever sphere has them.
  std::multiset<size_t> sphereJoints;               // each sphere's HingeJoints
  // Only distances are kept, not directions, so the vehicle may stand anywhere and face any way.
  std::vector<float> offsets;                       // each part's distance from the body
  // Starts as true so that a later check for false also proves that a controller was found.
  bool driverEnabled = true;

  // Reads the vehicle under root, which must hold an Enemy somewhere below it. Spheres and wheels
  // are counted among the direct children only, while joints are collected from each child's whole
  // subtree.
  static Shape Of(engine::GameObject& root) {
    Shape s;
    game::Enemy* enemy = root.GetComponentInChildren<game::Enemy>(true);
    engine::Vec3 body = enemy->transform().position();
    s.connectors = enemy->Connections().size();
    s.bodyHolders = enemy->LiveHolderCount();
    if (game::EnemyController* d = enemy->Controller()) {
      s.driverWheels = d->Wheels.size();
      s.driverEnabled = d->enabled();
    }
    for (const auto& ch : root.children()) {
      engine::GameObject& o = *ch;
      s.layers.emplace_back(o.name(), o.layer());
      s.offsets.push_back((o.transform().position() - body).Length());
      std::vector<engine::HingeJoint*> joints;
      o.GetComponentsInChildren(joints, true);
      s.joints += joints.size();
      if (auto* sphere = o.GetComponent<game::SphereConnector>()) {
        ++s.spheres;
        s.sphereJoints.insert(sphere->HingeJoints.size());
      }
      // The comparison adds 1 for a child with the component and 0 for any other.
      s.wheelObjects += o.GetComponent<game::WheelConnectedPart>() != nullptr;
    }
    // Sorting pairs the distances by rank, so the later index by index comparison does not depend
    // on child order.
    std::sort(s.offsets.begin(), s.offsets.end());
    return s;
  }
};

class EnemyAuthoring : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    CopyAssets();  // the export writes into the assets folder
  }
};

}  // namespace

TEST_F(EnemyAuthoring, TheExportedEnemyLoadsAsTheSameVehicle) {
  createEnemy_ = true;
  level_ = "levels/workshop.json";
  Shape drawn;
  // The script exports at frame 300 and the shape is read at frame 302, from the vehicle still in
  // the scene. A failed assertion in the callback leaves only the callback; drawn then keeps its
  // zeros and the counts below fail.
  Events authoring = Run(DrawRearOnly, 302, false, [&](app::GameHost& h) {
    if (h.FrameIndex() != 302) return;
    engine::GameObject* enemy = game::ServiceLocator::InputController()->CreatedEnemy();
    ASSERT_NE(enemy, nullptr);
    drawn = Shape::Of(*enemy);
  });
  ASSERT_NE(First(authoring, "export"), nullptr);
  EXPECT_EQ(game::EnemyController::Controllers().size(), 0u) << "an enemy made by drawing is never activated";
  EXPECT_FALSE(drawn.driverEnabled);
  EXPECT_EQ(drawn.wheelObjects, 4u) << "every wheel moves under the new enemy";
  // Four wheels are made and the stroke leaves the two front ones loose, so 4 - 2 = 2 remain for
  // the driver.
  EXPECT_EQ(drawn.driverWheels, 2u) << "the driver leaves out the front wheels that nothing holds";
  EXPECT_GT(drawn.spheres, 4u);
  for (const auto& [name, layer] : drawn.layers)
    if (name.rfind("Wheel", 0) == 0)
      EXPECT_EQ(layer, 11) << name;
    else
      EXPECT_EQ(layer, 10) << name;

  // Played back in a level: the same parts, joints and lists, in the same places.
  std::ifstream in(dir_ / "assets" / "levels" / "workshop.json");
  Json level = Json::parse(in);
  // The exported file is used as a template at a position of its own, which is why the parts are
  // compared by their distance from the body and not by world position.
  level["children"].push_back(
      {{"template", "enemies/roundtrip.json"}, {"name", "Made"}, {"position", {5, 0, 9}}});
  // The unnamed stream closes at the end of this statement, so the level is complete on disk
  // before the next run loads it.
  std::ofstream(dir_ / "assets" / "levels" / "playback.json") << level.dump(1);
  createEnemy_ = false;
  level_ = "levels/playback.json";
  Shape loaded;
  // An empty script gives no input, and the shape is taken at frame 1, before the vehicle has had
  // time to move much.
  Run("", 2, false, [&](app::GameHost& h) {
    if (h.FrameIndex() == 1) loaded = Shape::Of(*h.scene().Find("Workshop/Made"));
  });
  EXPECT_EQ(loaded.spheres, drawn.spheres);
  EXPECT_EQ(loaded.joints, drawn.joints);
  EXPECT_EQ(loaded.wheelObjects, drawn.wheelObjects);
  EXPECT_EQ(loaded.driverWheels, drawn.driverWheels);
  EXPECT_EQ(loaded.connectors, drawn.connectors);
  EXPECT_EQ(loaded.bodyHolders, drawn.bodyHolders);
  EXPECT_FALSE(loaded.driverEnabled);
  EXPECT_EQ(loaded.sphereJoints, drawn.sphereJoints);
  // Must stop the test on a mismatch, because the loop below indexes both lists with one counter.
  ASSERT_EQ(loaded.offsets.size(), drawn.offsets.size());
  for (size_t i = 0; i < drawn.offsets.size(); ++i) EXPECT_NEAR(loaded.offsets[i], drawn.offsets[i], 1e-3f);
}

TEST_F(EnemyAuthoring, AnExportThatCannotBeWrittenEndsTheRunNamingTheFile) {
  // A folder, with something in it, where the file should go.
  fs::create_directories(dir_ / "assets" / "enemies" / "roundtrip.json");
  // The content matters: an empty folder could be removed by an ordinary file removal, one with a
  // file in it cannot.
  std::ofstream(dir_ / "assets" / "enemies" / "roundtrip.json" / "keep") << "x";
  createEnemy_ = true;
  level_ = "levels/workshop.json";
  try {
    Run(DrawRearOnly, 302);
    FAIL() << "the export reported success";
  } catch (const app::ScriptError& e) {
    // The failure reaches the test as a ScriptError because the command came from the script.
    EXPECT_NE(std::string(e.what()).find("enemies/roundtrip.json: cannot write the file (a folder"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(EnemyAuthoring, TheExportWritesOnlyItsOwnFileAndReplacesAnEnemyOnlyWhenTold) {
  const fs::path enemies = dir_ / "assets" / "enemies", outside = dir_ / "outside.txt";
  std::ofstream(outside) << "outside";
  // Read before any export, to be compared with the file after the replacement.
  const std::string shipped = ReadFile(enemies / "enemy1.json");
  struct Case {
    const char* label;
    std::function<void()> plant;  // before the export
    const char* command;
    const char* error;  // in the refusal, or null: written
  };
  // Order matters: the last case moves the enemies folder aside, so a case after it would find no
  // folder to write to.
  const Case cases[] = {
      {"a link planted where the old export put its temporary file",
       [&] { fs::create_symlink(outside, enemies / "planted.json.tmp"); }, "ExportEnemy planted", nullptr},
      {"a link planted in the name's place", [&] { fs::create_symlink(outside, enemies / "linked.json"); },
       "ExportEnemy linked", "an enemy of that name exists"},
      {"a shipped enemy", [] {}, "ExportEnemy enemy1",
       "enemy1.json: an enemy of that name exists; "
       "\"ExportEnemy enemy1 --replace\" replaces it"},
      {"the enemies folder is a file",
       [&] {
         fs::rename(enemies, dir_ / "enemies.aside");
         std::ofstream(enemies) << "x";
       },
       "ExportEnemy blocked", "enemies/blocked.json: cannot write the file (Not a directory)"},
  };
  createEnemy_ = true;
  level_ = "levels/workshop.json";
  std::vector<std::string> refusals;
  const std::string drawing(DrawRearOnly);
  // The script is cut just before its frame 300 line, so the drawing is made but not exported. The
  // callback then issues each command itself and can catch the ExportError of one case and go on
  // to the next.
  Run(drawing.substr(0, drawing.find("{\"frame\":300")), 302, false, [&](app::GameHost& h) {
    if (h.FrameIndex() != 302) return;
    for (const Case& c : cases) {
      c.plant();
      try {
        ASSERT_TRUE(h.RunDevCommand(c.command));
        // An empty string marks a success, which keeps one entry per case and the indexes of both
        // lists aligned.
        refusals.emplace_back();
      } catch (const game::ExportError& e) {
        refusals.emplace_back(e.what());
      }
    }
    // The plain file has to go first, since a folder cannot be renamed onto it.
    fs::remove(enemies);
    fs::rename(dir_ / "enemies.aside", enemies);
    ASSERT_TRUE(h.RunDevCommand("ExportEnemy enemy1 --replace"));
  });
  // Also catches a callback that never ran or stopped early at a failed assertion.
  ASSERT_EQ(refusals.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].label);
    if (!cases[i].error)
      EXPECT_EQ(refusals[i], "");
    else
      EXPECT_NE(refusals[i].find(cases[i].error), std::string::npos) << refusals[i];
  }
  EXPECT_EQ(ReadFile(outside), "outside") << "nothing written through a link";
  EXPECT_TRUE(fs::is_symlink(enemies / "planted.json.tmp"));
  EXPECT_TRUE(fs::is_symlink(enemies / "linked.json"));
  // symlink_status does not follow links, so this proves that the name itself is a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(enemies / "planted.json")));
  EXPECT_NE(ReadFile(enemies / "enemy1.json"), shipped) << "replaced when told";
  EXPECT_NE(ReadFile(enemies / "enemy1.json").find("\"Enemy\""), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so only names with a leading
  // dot fail; planted.json.tmp passes.
  for (const auto& entry : fs::directory_iterator(enemies))
    EXPECT_EQ(entry.path().filename().string().rfind(".", 0), std::string::npos)
        << "a temporary file was left: " << entry.path();
}

TEST_F(EnemyAuthoring, ExportingWithoutAMadeEnemyOrWithABadNameIsRefused) {
  // Neither run draws anything, and the second name also tries to climb out of the folder.
  for (const char* line : {R"({"frame":3,"console":"ExportEnemy first"})",
                           R"({"frame":3,"console":"ExportEnemy ../../escape"})"}) {
    try {
      Run(line, 5);
      FAIL() << line;
    } catch (const app::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("ExportEnemy"), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "assets" / "enemies" / "first.json"));
  // From assets/enemies, two steps up lead to dir_, so this is where the second name would have
  // landed.
  EXPECT_FALSE(fs::exists(dir_ / "escape.json"));
}
