// Drawing scripts, the pilot plans placed after the launch, and the configured level list, as the tools read
// them.
#include <gtest/gtest.h>

#include "app/report/LevelList.h"
#include "app/report/Pilot.h"
#include "tests/support/ScratchDir.h"

namespace {

using namespace app::report;
namespace fs = std::filesystem;

// An f that returns normally gives "", which matches none of the messages expected below, so a
// missing error fails the comparison. Exceptions of other types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(Pilot, APlanStartsOnTheFirstFrameOfDrivingAfterTheDrawing) {
  const ScratchDir dir;
  // The blank line in the drawing is there to be skipped: it neither counts as a bad line nor
  // shows up in the composed script.
  const Drawing d = ReadDrawing(dir.Write("bar.jsonl", R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,0.45,-1.35],[0,0.45,1.35]],"frames":40}

{"frame":60,"click":"startGameButton"}
)"));
  EXPECT_EQ(d.name, "bar");
  EXPECT_EQ(d.lastFrame, 60);
  Plan plan = Stick(1, 1);
  // Step frames count from the start of driving, so with driving from frame 260 the stick's step
  // lands on 260 and this one on 260 + 60 = 320.
  plan.steps.push_back({60, Chase(0.5f).steps[0].action});
  EXPECT_EQ(ComposeScript(d, plan, 260), R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,0.45,-1.35],[0,0.45,1.35]],"frames":40}
{"frame":60,"click":"startGameButton"}
{"frame":260,"joystick":[1.0,1.0]}
{"frame":320,"chase":"enemy","throttle":0.5}
)");
  EXPECT_EQ(FightFrames(260, 90), 260 + 90 * Fps + 1);
}

TEST(Pilot, ABadDrawingOrLevelNameIsAnErrorNamingIt) {
  const ScratchDir dir;
  // The second line is valid JSON but has no frame; the message counts lines from 1, hence ":2:".
  const fs::path bad =
      dir.Write("bad.jsonl", "{\"frame\":5,\"click\":\"startPlayButton\"}\n{\"click\":\"x\"}\n");
  EXPECT_EQ(ErrorOf([&] { ReadDrawing(bad); }),
            bad.string() + ":2: expected a script line, a JSON object with a frame");
  EXPECT_EQ(ErrorOf([&] { ReadDrawing(dir / "none.jsonl"); }),
            (dir / "none.jsonl").string() + ": cannot be read");

  const std::vector<std::string> configured{"levels/a.json", "levels/b.json", "levels/c.json"};
  // A level may be asked for by its bare name or its full path, and the answer follows the
  // configuration's order, not the request's.
  EXPECT_EQ(PickLevels(configured, {"c", "levels/a.json"}),
            (std::vector<std::string>{"levels/a.json", "levels/c.json"}));
  // An empty request means the whole list.
  EXPECT_EQ(PickLevels(configured, {}), configured);
  EXPECT_EQ(ErrorOf([&] { PickLevels(configured, {"d"}); }),
            "d: not a level of the configuration's LevelPrefabs");
  // The 3 is the second entry, and the message's path counts from 0, hence /LevelPrefabs/1.
  const fs::path config = dir.Write("config.json", R"({"LevelPrefabs": ["levels/a.json", 3]})");
  EXPECT_EQ(ErrorOf([&] { ConfiguredLevels(config); }),
            config.string() + ": /LevelPrefabs/1: expected a path");
}

}  // namespace
