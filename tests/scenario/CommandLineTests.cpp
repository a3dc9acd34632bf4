// The executable's contract for bad input: a message naming the option, line, file or
// field, and the exit code.
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/BrokenAssets.h"
#include "tests/support/ScenarioFixture.h"

using namespace scenario;

// The suites, each named for what its tests check.
using CommandLineTest = ScenarioTest;
using AssetCheckTest = ScenarioTest;
namespace fs = std::filesystem;

namespace {

// Runs the built executable as a child process and checks its exit code and what it writes to
// stderr. Two tests walk a table of cases: one varies the command line and the input script, the
// other damages one spot in a copy of the assets, and both then look for a fragment of the
// expected message. Both start the program through Exec, while Edit prepares the damaged assets
// and so has to run before it. The last test compares the options printed by --help with those in
// the README.
struct Outcome {
  int code;
  std::string err;
};

// The arguments pass through a shell unquoted, so a space in a path would split it into two. The
// call returns after the program has ended, which is why the error file can be read at once.
Outcome Exec(const std::string& args, const fs::path& scratch) {
  fs::path errFile = scratch / "stderr.txt";
  // The 2> redirection empties stderr.txt on each call, so a case never sees messages left by the
  // one before it.
  std::string cmd = std::string(INKDERBY_BINARY) + " " + args + " >/dev/null 2>" + errFile.string();
  int status = std::system(cmd.c_str());
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  // WEXITSTATUS has meaning only after a normal exit. The -1 used otherwise equals none of the
  // expected codes, so such a case fails.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

// Replaces the first occurrence only, so the fragment has to be long enough to hit the intended
// place. The function returns void because ASSERT_NE needs that.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  size_t at = text.find(from);
  // Catches a fragment that no longer matches the asset; replace would throw if given npos as its
  // position.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  // The temporary stream closes at the end of this statement, so the new text is on disk before
  // the program starts.
  std::ofstream(file, std::ios::trunc) << text;
}

}  // namespace

TEST_F(CommandLineTest, BadOptionsAndScriptLinesAreNamed) {
  std::string base = "--headless --frames 5 --data-dir " + DataDir() + " ";
  std::ofstream(dir_ / "bad.jsonl") << R"({"frame":1,"click":"startPlayButton"}
{"frame":"two","key":"W"})";
  std::ofstream(dir_ / "unknown.jsonl") << R"({"frame":1,"click":"launchRocket"})";
  std::ofstream(dir_ / "twoactions.jsonl") << R"({"frame":1,"key":"W","click":"x"})";
  // Far past the last frame played: the names are checked when the script is read.
  std::ofstream(dir_ / "lateclick.jsonl") << R"({"frame":1,"key":"W"}
{"frame":100,"click":"launchRocket"})";
  std::ofstream(dir_ / "lateconsole.jsonl") << R"({"frame":100,"console":"GoToNextLevel"}
{"frame":100,"console":"WarpDrive"})";
  // A recording says what it was played with; a replay with other options would play something else.
  std::ofstream(dir_ / "recorded.jsonl")
      << R"({"frame":0,"session":{"fps":60,"seed":7,"dev":true,"saved":null}}
{"frame":0,"screen":[300,500]})";
  std::ofstream(dir_ / "latesession.jsonl") << R"({"frame":3,"session":{"seed":1}})";
  // Past the most frames a run plays, a frame could only overflow the count of frames to play.
  std::ofstream(dir_ / "lastframe.jsonl") << R"({"frame":100000000,"key":"W"})";
  std::ofstream(dir_ / "pastlast.jsonl") << R"({"frame":9223372036854775807,"key":"W"})";
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {base, 0, ""},
      {base + "--frames lots", 2, "--frames"},
      {base + "--warp-speed", 2, "--warp-speed"},
      {base + "--fps 0", 2, "--fps"},
      {base + "--script " + (dir_ / "missing.jsonl").string(), 2, "missing.jsonl"},
      {base + "--script " + (dir_ / "bad.jsonl").string(), 2, "bad.jsonl:2"},
      {base + "--script " + (dir_ / "unknown.jsonl").string(), 2, "launchRocket"},
      {base + "--script " + (dir_ / "twoactions.jsonl").string(), 2, "twoactions.jsonl:1"},
      {base + "--script " + (dir_ / "lateclick.jsonl").string(), 2,
       "lateclick.jsonl:2: no button named \"launchRocket\""},
      {base + "--script " + (dir_ / "lateconsole.jsonl").string(), 2,
       "lateconsole.jsonl:2: unknown console command \"WarpDrive\""},
      // A scene dump that cannot be written is a failure, whether the place is missing or the write fails.
      {base + "--dump-scene " + (dir_ / "missing" / "scene.json").string(), 1,
       "scene.json: cannot write the scene dump"},
      {base + "--dump-scene /dev/full", 1, "/dev/full: cannot write the scene dump"},
      {"--resolution 12by7 --headless", 2, "--resolution"},
      {base + "--script " + (dir_ / "recorded.jsonl").string(), 2,
       "recorded.jsonl:1: the recorded session played with --seed 7, --dev; replay it with the same options"},
      {base + "--seed 7 --dev --script " + (dir_ / "recorded.jsonl").string(), 0, ""},
      {base + "--script " + (dir_ / "latesession.jsonl").string(), 2,
       "latesession.jsonl:1: \"session\" belongs on frame 0"},
      {base + "--record " + (dir_ / "r.jsonl").string(), 2, "--record"},
      {base + "--script " + (dir_ / "lastframe.jsonl").string(), 0, ""},
      {"--headless --data-dir " + DataDir() + " --script " + (dir_ / "pastlast.jsonl").string(), 2,
       "pastlast.jsonl:1: \"frame\" must be a whole number from 0 to 100000000"},
  };
  for (const Case& c : cases) {
    Outcome o = Exec(c.args, dir_.Path());
    EXPECT_EQ(o.code, c.code) << c.args << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << "\n" << o.err;
  }
}

TEST_F(AssetCheckTest, BrokenAssetsNameTheFileAndPath) {
  struct Case {
    std::string file, from, to, says;
  };
  const Case cases[] = {
      {"config.json", R"("MoveSpeed": 2)", R"("MoveSpeed": "fast")",
       "config.json: /Настройки передвижения/MoveSpeed: expected a number"},
      {"config.json", R"("LevelPrefabs": [)", R"("LevelPrefabz": [)",
       "config.json: /LevelPrefabz: unknown field"},
      {"config.json", R"("levels/level2.json")", R"("levels/nowhere.json")",
       "config.json: /LevelPrefabs/1: template \"levels/nowhere.json\" not found"},
      {"levels/level1.json", R"("type": "LevelPrefab")", R"("type": "LevelPrefabb")",
       "levels/level1.json: /components/0/type: unknown component type"},
      {"scene.json", R"("_uiMediator": "@UI")", R"("_uiMediator": "@Nobody")",
       "scene.json: /components/0/_uiMediator: unresolved reference"},
      {"templates/body.json", R"("mass": 2.0)", R"("mass": true)",
       "templates/body.json: /components/0/mass: expected a number"},
      {"physics.json", R"("ignore")", R"("ignored")", "physics.json"},
      {"scene.json", "{", "{{", "scene.json: /: not valid JSON"},
      {"config.json", R"("MoveSpeed": 2)", R"("MoveSpeed": 1e999)",
       "config.json: /Настройки передвижения/MoveSpeed: number out of range"},
      {"sounds/mixer.json", R"("volume": 0)", R"("volume": 1e999)",
       "sounds/mixer.json: /groups/0/volume: number out of range"},
      // Every reference the game uses unchecked, and every level named in the configuration, at boot.
      {"scene.json", R"("_targetGroup": "@CameraRig/TargetGroup")", R"("_targetGroup": null)",
       "scene.json: /children/0/components/2/_targetGroup: a reference is required"},
      {"scene.json", R"("_completePopup": "@Canvas/CompletePopup")", R"("_completePopup": null)",
       "scene.json: /children/2/components/0/_completePopup: a reference is required"},
      {"scene.json", R"("_failedPopup": "@Canvas/FailedPopup",)", "",
       "scene.json: /children/2/components/0/_failedPopup: a reference is required"},
      {"scene.json", R"("_drawLineSlider": "@Canvas/DrawLineSlider")", R"("_drawLineSlider": null)",
       "scene.json: /children/2/components/0/_drawLineSlider: a reference is required"},
      {"levels/level1.json", R"({
   "type": "LevelPrefab",
   "EnemyIcon": "sprites/level1-enemy.png"
  })",
       R"({"type": "Rotate"})",
       "levels/level1.json: /components: the root of a level needs a LevelPrefab component"},
      {"levels/level3.json", R"("type": "LevelPrefab")", R"("type": "LevelPrefabb")",
       "levels/level3.json: /components/0/type: unknown component type"},
      {"levels/level1.json", R"("friction": 1.0)", R"("friction": -1.0)",
       "levels/level1.json: /children/0/components/0/friction: friction must not be negative"},
      // A wheel spawner places its wheels only at the launch, so an empty one must fail at boot instead.
      {"templates/arena.json", R"("_partPrefab": "templates/wheel.json")", R"("_partPrefab": null)",
       "templates/arena.json: /children/2/components/0/_partPrefab: _partPrefab is required"},
      // Enemies and hazards: what the fight needs of them.
      {"enemies/enemy1.json", R"("_controller": "@Enemy")", R"("_controller": null)",
       "enemies/enemy1.json: /children/0/components/3/_controller: a reference is required"},
      {"enemies/enemy1.json", R"("MainPart": "@Enemy/Core",)", R"("MainPart": null,)",
       "enemies/enemy1.json: /children/0/components/3/MainPart: a reference is required"},
      {"enemies/enemy1.json", R"("type": "Weapon",
       "enabled": true,
       "_collider": "@Enemy/Weapon",
       "_part": "@Enemy/Core")",
       R"("type": "Rotate")", "levels/level1.json: /: Level1/Enemy1/Enemy: a vehicle body needs a Weapon"},
      {"enemies/enemy1.json", R"("@Wheel 3")", R"("@Wheel 9")",
       "enemies/enemy1.json: /children/0/components/4/Wheels/3: unresolved reference \"@Wheel 9\""},
      {"templates/lava.json", R"(,
   "_destinationPoint": [
    0,
    0.6,
    19
   ])",
       "", "templates/lava.json: /components/3/_destinationPoint: _destinationPoint is required"},
  };
  for (const Case& c : cases) {
    fs::path assets = CopyAssets();
    Edit(assets / c.file, c.from, c.to);
    Outcome o =
        Exec("--headless --frames 3 --assets " + assets.string() + " --data-dir " + DataDir(), dir_.Path());
    EXPECT_EQ(o.code, 2) << c.file << ": " << c.to << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.file << ": " << c.to << "\n" << o.err;
  }
}

TEST_F(AssetCheckTest, BootRefusesWhatPlayWouldTripOn) {
  // Each of these booted and then stopped the game at the first stroke, at Go! or in the fight (naming no
  // file), soft-locked it after a win, or read a file outside the assets.
  for (const BrokenAsset& c : BrokenAssets()) {
    fs::path assets = CopyAssets();
    PlantOutside(assets);
    std::string text = BrokenText(c, assets);
    ASSERT_FALSE(text.empty()) << c.file << ": " << c.from;
    std::ofstream(assets / c.file, std::ios::binary | std::ios::trunc) << text;
    Outcome o =
        Exec("--headless --frames 3 --assets " + assets.string() + " --data-dir " + DataDir(), dir_.Path());
    const std::string says = Replaced(c.says, "{OUTSIDE}", assets.parent_path().string());
    EXPECT_EQ(o.code, 2) << c.file << ": " << c.to << "\n" << o.err;
    EXPECT_NE(o.err.find(says), std::string::npos) << c.file << ": " << c.to << "\n" << o.err;
  }
  // A level given on the command line is checked as the configured ones are, down to the wheels it places.
  fs::path assets = CopyAssets();
  const BrokenAsset axis = BrokenAssets()[2];
  ASSERT_EQ(axis.file, "templates/wheel.json");
  std::ofstream(assets / "templates/odd-wheel.json") << BrokenText(axis, assets);
  std::ofstream(assets / "templates/odd-arena.json") << Replaced(
      ReadFile(assets / "templates/arena.json"), "templates/wheel.json", "templates/odd-wheel.json");
  std::ofstream(assets / "levels/odd.json") << Replaced(ReadFile(assets / "levels/level1.json"),
                                                        "templates/arena.json", "templates/odd-arena.json");
  Outcome o = Exec("--headless --frames 3 --level levels/odd.json --assets " + assets.string() +
                       " --data-dir " + DataDir(),
                   dir_.Path());
  EXPECT_EQ(o.code, 2) << o.err;
  EXPECT_NE(o.err.find("templates/odd-wheel.json: /components/2/SteerAxis"), std::string::npos) << o.err;
}

TEST_F(CommandLineTest, HelpAndReadmeNameTheSameOptions) {
  fs::path out = dir_ / "help.txt";
  ASSERT_EQ(std::system((std::string(INKDERBY_BINARY) + " --help >" + out.string()).c_str()), 0);
  auto options = [](const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::set<std::string> found;
    std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
      found.insert(it->str());
    return found;
  };
  std::set<std::string> help = options(out), readme = options(fs::path(INKDERBY_SOURCE) / "README.md");
  for (const std::string& o : help) EXPECT_TRUE(readme.count(o)) << o << " is not in the README";
  for (const std::string& o : readme) EXPECT_TRUE(help.count(o)) << o << " is not in --help";
  // The keys are listed too, not only the options.
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* key : {"Esc", "F12", "arrow", "controller", "P or"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
}
