// Taking strokes back while drawing: the button and the key, what goes with a stroke, and
// when undo does nothing.
#include <numeric>

#include "engine/core/Template.h"
#include "engine/ui/Slider.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/Line.h"
#include "game/drawing/SphereConnector.h"
#include "game/ui/UIMediator.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;

// The suites, each named for what its tests check.
using ReplayTest = ScenarioTest;

namespace {

const char* Start = R"({"frame":5,"click":"startPlayButton"})";
const std::string StrokeOne = R"({"frame":10,"dragWorld":)" + StandardStroke + R"(,"frames":60})";
// Two more strokes that touch the first and each other.
const char* StrokeTwo = R"({"frame":80,"dragWorld":[[0,1.45,0.2],[0,2.0,0.6],[0,1.5,1.1]],"frames":30})";
const char* StrokeThree = R"({"frame":120,"dragWorld":[[0,1.9,0.5],[0,1.9,-0.6],[0,1.2,-0.7]],"frames":30})";

class UndoTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    level_ = "levels/workshop.json";
  }
  /// The level's tree and the gauge at frame `at`.
  std::pair<std::string, float> StateAt(const std::string& script, long at) {
    // Both values are read inside the callback because the host is shut down before Run returns.
    // One frame more than `at` is played so that the index gets that far. If it never did, the
    // tree would stay empty and the gauge 0.
    std::string tree;
    float ink = 0;
    Run(script, at + 1, false, [&](app::GameHost& h) {
      if (h.FrameIndex() != at) return;
      const auto dump = engine::DumpScene(h.scene());
      for (const auto& o : dump["objects"])
        if (o["name"] == "Workshop") tree = o.dump();
      ink = game::ServiceLocator::UIMediator()->DrawLineSlider()->value();
    });
    return {tree, ink};
  }
};

}  // namespace

TEST_F(UndoTest, UndoingTwoOfThreeStrokesLeavesWhatDrawingOnlyTheFirstLeaves) {
  auto only = StateAt(std::string(Start) + "\n" + StrokeOne, 200);
  // One undo goes through the button and the other through the key, so both routes must remove a
  // whole stroke for the states to match at frame 200.
  auto undone = StateAt(std::string(Start) + "\n" + StrokeOne + "\n" + StrokeTwo + "\n" + StrokeThree + R"(
{"frame":160,"click":"undoButton"}
{"frame":165,"key":"Backspace"})",
                        200);
  // Two empty trees would compare equal, so this has to stop the test before the comparison means
  // anything.
  ASSERT_FALSE(only.first.empty());
  EXPECT_EQ(undone.second, only.second) << "the gauge reads what it read before the two strokes";
  EXPECT_EQ(undone.first, only.first);
}

TEST_F(UndoTest, TheButtonShowsOnlyWhileAStrokeCanBeTakenBackAndEachUndoIsLogged) {
  Events run = Run(std::string(Start) + "\n" + StrokeOne + R"(
{"frame":80,"click":"undoButton"}
{"frame":82,"click":"undoButton"})",
                   90);
  // The whole sequence is compared, so a repeated or extra log line for the button fails as surely
  // as a missing one.
  std::vector<bool> shown;
  for (const auto& e : Of(run, "ui"))
    if (e["control"] == "undoButton") shown.push_back(e["active"]);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}))
      << "shown with the first stroke, hidden when it is taken back";
  ASSERT_EQ(Of(run, "undo").size(), 1u) << "the second press finds nothing to undo";
  EXPECT_GT(Of(run, "undo")[0]["spheres"].get<int>(), 3);
}

TEST_F(UndoTest, UndoingTheStrokeThatReachedTheSpawnersLeavesNoWheelHeld) {
  // A stroke on the body alone, then the one down to the wheels, taken back before Go!.
  Events run = Run(std::string(Start) + R"(
{"frame":10,"dragWorld":[[0,1.45,-0.4],[0,2.0,0],[0,1.45,0.4]],"frames":30}
{"frame":50,"dragWorld":)" +
                       StandardStroke + R"(,"frames":60}
{"frame":120,"key":"Backspace"}
{"frame":130,"click":"startGameButton"})",
                   130 + 185);
  const Json* vehicle = First(run, "vehicle");
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(Field(*vehicle, "wheels"), 0);
}

TEST_F(UndoTest, UndoDoesNothingDuringTheLaunchOrInPlay) {
  // Go is pressed at 80 and the launch takes 180 frames, so the key at 100 falls inside it and the
  // key at 300 comes after it, in play.
  Events run = Run(std::string(Start) + "\n" + StrokeOne + R"(
{"frame":80,"click":"startGameButton"}
{"frame":100,"key":"Backspace"}
{"frame":300,"key":"Backspace"})",
                   310);
  EXPECT_TRUE(Of(run, "undo").empty());
  EXPECT_GT(First(run, "vehicle")->at("spheres").get<int>(), 3);
}

namespace {

// Notes, as its object goes, which sphere of the stroke it stood on.
class GoneOrder : public engine::Component {
 public:
  GoneOrder(std::vector<size_t>& gone, size_t index) : gone_(gone), index_(index) {}
  void OnDestroy() override { gone_.push_back(index_); }

 private:
  std::vector<size_t>& gone_;
  size_t index_;
};

// A stroke taken back, then a second one drawn into the memory the first freed, which lays its spheres out of
// address order; the second is taken back too.
const std::string UndoTwice = std::string(Start) + "\n" + StrokeOne + R"(
{"frame":75,"click":"undoButton"}
{"frame":80,"dragWorld":)" + StandardStroke +
                              R"(,"frames":60}
{"frame":160,"click":"undoButton"})";

}  // namespace

TEST_F(UndoTest, AStrokeTakenBackGoesSphereBySphereInTheOrderItWasDrawn) {
  std::vector<size_t> gone;
  size_t spheres = 0;
  Run(UndoTwice, 162, false, [&](app::GameHost& h) {
    if (h.FrameIndex() != 150) return;
    std::vector<game::Line*> lines = AllOf<game::Line>(h.scene());
    ASSERT_EQ(lines.size(), 1u);
    const auto& drawn = lines[0]->Spheres();
    for (size_t i = 0; i < drawn.size(); ++i)
      if (drawn[i]) drawn[i]->gameObject().AddComponent<GoneOrder>(gone, i);
    spheres = drawn.size();
  });
  ASSERT_GT(spheres, 3u);
  std::vector<size_t> inOrder(spheres);
  std::iota(inOrder.begin(), inOrder.end(), size_t{0});
  EXPECT_EQ(gone, inOrder);
}

TEST_F(ReplayTest, AFightDrawnWithUndoPlaysTheSameWhateverTheDataFolderIsCalled) {
  // The folder's name is the one thing that differs, and it moves every later allocation of the run.
  const std::string script = std::string(Start) + R"(
{"frame":10,"dragWorld":)" + StandardStroke +
                             R"(,"frames":40}
{"frame":60,"dragWorld":[[0,1.45,0.4],[0,1.3,1.0],[0,2.1,1.0],[0,2.1,0.2]],"frames":40}
{"frame":105,"click":"undoButton"}
{"frame":110,"dragWorld":[[0,1.45,-0.4],[0,2.2,-0.2],[0,2.2,0.8],[0,1.4,1.1]],"frames":40}
{"frame":155,"click":"undoButton"}
{"frame":160,"dragWorld":[[0,1.45,0.4],[0,1.3,1.0],[0,2.1,1.0],[0,2.1,0.2]],"frames":40}
{"frame":205,"click":"startGameButton"}
{"frame":385,"chase":"enemy"})";
  auto fight = [&](const std::string& folder) {
    dataDir_ = (dir_ / folder).string();
    Events run = RunUntil(script, 2400, false,
                          [](app::GameHost&, const Events& log) { return First(log, "result") != nullptr; });
    for (Json& e : run) e.erase("t");  // the lines themselves must match; time is in the frame
    return run;
  };
  Events shortName = fight("d");
  Events longName = fight(std::string(180, 'x'));
  ASSERT_NE(First(shortName, "result"), nullptr);
  EXPECT_EQ(Of(shortName, "undo").size(), 2u);
  EXPECT_EQ(shortName, longName);
}
