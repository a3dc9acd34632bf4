// The tutorial driver: the 15 s cycle of hints on game time, on a small scene and on the shipped template.
#include "TutorialFixture.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/components/ParticleEffect.h"
#include "game/tutorial/TestTutorial.h"
#include "game/tutorial/Tutorial.h"

namespace tutorialtest {
namespace {

using engine::Vec3;

const std::string DriverJson = R"({
 "name": "Tutorial",
 "components": [
  {"type": "Tutorial", "_handUi": "@Canvas/Hand", "_hand3d": "@Hand3d", "_clickParticle": "@Canvas/Hand",
   "_infinitiveMotion": [[100, 100, 0], [0, 200, 0], [-100, 100, 0]],
   "_downMotion": [[0, 0, 0]], "_upMotion": [[0, 0, 0]], "_rightMotion": [[0, 0, 0]],
   "_leftMotion": [[0, 0, 0]],
   "_rightLeftMotion": [[0, 0, 0]]},
  {"type": "TestTutorial", "_tutorial": "@", "_handUiTarget": "@Canvas/Target",
   "_hand3dTarget": "@Target3d"}],
 "children": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
   {"name": "Hand", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false},
                                   {"type": "ParticleEffect"}]},
   {"name": "Target", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                      "anchoredPosition": [200, 600]}]}]},
  {"name": "Hand3d"},
  {"name": "Target3d", "position": [1, 2, 3]}]
})";

// Which hint is showing, told apart by what each one does to the hands.
enum class Hint { UiPointing, EndlessMotion, WorldPointing, Tap, Other };

class DriverTest : public SceneTest {
 protected:
  /// `root` holds the tutorial, and the 3D hand as its child "Hand3d".
  void Start(engine::GameObject& root) {
    game::Tutorial* tutorial = root.GetComponentInChildren<game::Tutorial>(true);
    ASSERT_NE(tutorial, nullptr);
    hand = tutorial->HandUI();
    hand3d = root.FindChild("Hand3d");
    ASSERT_TRUE(hand && hand3d);
  }
  Hint Showing() const {
    const bool onScreen = hand->activeInHierarchy(), world = hand3d->activeInHierarchy();
    if (world && !onScreen) return Hint::WorldPointing;
    if (!onScreen || world) return Hint::Other;
    const float scale = hand->transform().localScale().x;
    if (std::abs(scale - 0.5f) < 1e-4f) return Hint::UiPointing;
    if (std::abs(scale - 1) > 1e-4f) return Hint::Other;
    // The tap leaves the hand where the last hint parked it and only turns it; the endless motion moves it.
    if ((hand->transform().localPosition() - Vec3{0, -340, 0}).Length() > 1e-3f) return Hint::EndlessMotion;
    const float angle = engine::WrapAngle(hand->transform().localEulerAngles().z);
    return angle >= 60 - 1e-3f && angle <= 70 + 1e-3f ? Hint::Tap : Hint::Other;
  }
  /// Checks the hint midway through each step of `cycles` cycles.
  void ExpectCycles(int cycles) {
    const std::pair<double, Hint> steps[] = {
        {1.5, Hint::UiPointing}, {4.5, Hint::EndlessMotion}, {7.5, Hint::WorldPointing}, {12, Hint::Tap}};
    for (int cycle = 0; cycle < cycles; ++cycle)
      for (const auto& [at, hint] : steps) {
        RunUntil(15.0 * cycle + at);
        EXPECT_EQ(Showing(), hint) << "at " << 15.0 * cycle + at << " s";
      }
  }

  engine::GameObject* hand = nullptr;
  engine::GameObject* hand3d = nullptr;
};

TEST_F(DriverTest, CyclesThroughFourHintsEveryFifteenSeconds) {
  ASSERT_NO_FATAL_FAILURE(Start(Load(DriverJson)));
  ExpectCycles(2);
  EXPECT_GE(hand->GetComponent<engine::ParticleEffect>()->plays(),
            4);  // each tap cycle plays it twice or more
}

TEST_F(DriverTest, APauseHoldsTheDriverAtItsStep) {
  ASSERT_NO_FATAL_FAILURE(Start(Load(DriverJson)));
  RunUntil(1.5);
  ASSERT_EQ(Showing(), Hint::UiPointing);
  const Vec3 handAt = hand->transform().position();
  scene.time().timeScale = 0;
  RunFor(10);
  EXPECT_EQ(Showing(), Hint::UiPointing);
  ExpectNear(hand->transform().position(), handAt);
  scene.time().timeScale = 1;
  RunFor(1.0);  // 2.5 s of game time: still pointing
  EXPECT_EQ(Showing(), Hint::UiPointing);
  RunFor(1.0);  // 3.5 s: the next step has begun
  EXPECT_EQ(Showing(), Hint::EndlessMotion);
}

// The template the game instantiates for its tutorial mode loads, and its driver cycles the hints.
TEST_F(DriverTest, TheShippedTutorialTemplateCyclesItsHints) {
  engine::TemplateLibrary assets(INKDERBY_ASSETS_DIR);
  engine::GameObject& root = assets.Instantiate(scene, {"tutorial/tutorial.json"});
  ASSERT_NO_FATAL_FAILURE(Start(root));
  std::vector<game::TestTutorial*> drivers;
  root.GetComponentsInChildren(drivers, true);
  EXPECT_EQ(drivers.size(), 1u);
  ExpectCycles(1);
}

}  // namespace
}  // namespace tutorialtest
