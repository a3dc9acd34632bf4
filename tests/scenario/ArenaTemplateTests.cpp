// Every level nests the shared arena (templates/arena.json): written out in place of the reference, the same
// level must play the same fight, event for event, so the nesting changes nothing of what a level does.
#include <filesystem>
#include <fstream>

#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

const std::string ArenaDrawAndChase = StandardDrawAndGo() + R"({"frame":260,"chase":"enemy"})";
constexpr long ArenaFrames = 60 * 25;

/// The level with every reference to the arena replaced by the arena's objects themselves, as one file.
Json WrittenOut(const fs::path& assets, const std::string& level) {
  Json arena = Json::parse(std::ifstream(assets / "templates" / "arena.json"));
  Json root = Json::parse(std::ifstream(assets / level));
  Json children = Json::array();
  bool nested = false;
  for (auto& child : root["children"]) {
    if (child.value("template", "") == "templates/arena.json") {
      Json copy = arena;
      for (const char* key : {"name", "position", "rotation"})
        if (child.contains(key)) copy[key] = child[key];
      children.push_back(copy);
      nested = true;
    } else {
      children.push_back(child);
    }
  }
  EXPECT_TRUE(nested) << level << " does not nest templates/arena.json";
  root["children"] = children;
  return root;
}

class ArenaTemplate : public ScenarioTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ArenaTemplate, AWrittenOutArenaPlaysTheSameFight) {
  fs::path assets = CopyAssets();
  std::ofstream(assets / "levels" / "written-out.json") << WrittenOut(assets, GetParam()).dump(1);
  level_ = GetParam();
  Events nested = Run(ArenaDrawAndChase, ArenaFrames);
  // From the same first-run progress: a won level moves the saved index on.
  fs::remove_all(DataDir());
  fs::create_directories(DataDir());
  level_ = "levels/written-out.json";
  Events written = Run(ArenaDrawAndChase, ArenaFrames);
  ASSERT_EQ(nested.size(), written.size());
  ASSERT_GT(Of(nested, "enemy").size(), 0u) << "the fight began";
  for (size_t i = 0; i < nested.size(); ++i) {
    if (nested[i]["type"] == "level" || nested[i]["type"] == "bestRun") continue;  // name the file played
    EXPECT_EQ(nested[i], written[i]) << "line " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ArenaTemplate, ::testing::ValuesIn(ConfiguredLevels()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           return fs::path(p.param).stem().string();
                         });

}  // namespace
