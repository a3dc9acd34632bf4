// The tutorial hand's hints on a real scene: timing of the gestures, one hint at a time, and what hiding
// resets.
#include "TutorialFixture.h"

#include <string>

#include "engine/core/AssetError.h"
#include "engine/render/components/ParticleEffect.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/Tutorial.h"

namespace tutorialtest {
namespace {

using engine::Vec3;
using game::TutorialType;

// A hand under a full-screen panel (so its local positions are offsets from the screen's centre), a UI target
// at (200, 600) on the screen, and a world target at (1, 2, 3).
const std::string TutorialJson = R"({
 "name": "Tutorial",
 "components": [{"type": "Tutorial", "_handUi": "@Canvas/HandRoot/Hand", "_hand3d": "@Hand3d",
   "_clickParticle": "@Canvas/HandRoot/Hand/Click",
   "_infinitiveMotion": [[120, -300, 0], [0, -200, 0], [-120, -300, 0], [0, -330, 0]],
   "_downMotion": [[0, 0, 0], [0, -200, 0]],
   "_upMotion": [[0, -200, 0], [0, 0, 0]],
   "_rightMotion": [[-150, -100, 0], [150, -100, 0]],
   "_leftMotion": [[150, -100, 0], [-150, -100, 0]],
   "_rightLeftMotion": [[150, -330, 0], [-150, -330, 0], [0, -330, 0]]}],
 "children": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
   {"name": "HandRoot", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                        "sizeDelta": [0, 0]}],
    "children": [{"name": "Hand", "components": [{"type": "RectTransform", "sizeDelta": [80, 120]},
                                                 {"type": "Image", "raycastTarget": false}],
                  "children": [{"name": "Click", "components": [{"type": "ParticleEffect"}]}]}]},
   {"name": "Target", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                      "anchoredPosition": [200, 600]}]}]},
  {"name": "Hand3d"},
  {"name": "Target3d", "position": [1, 2, 3]}]
})";

// The local position a hidden hand is parked at, measured from the screen's centre. It lies 10
// units below the lowest path point (0, -330), so a parked hand cannot pass for one waiting on a
// path.
const Vec3 Rest{0, -340, 0};
// The target's position on the screen, to be compared with the hand's position() and not with
// HandLocal(), which counts from the centre.
const Vec3 UiTarget{200, 600, 0};

class TutorialTest : public SceneTest {
 protected:
  // Leaves each test with both hands hidden and no hint running. The scene owns everything found
  // here; the fixture only keeps pointers into it.
  void SetUp() override {
    engine::GameObject& root = Load(TutorialJson);
    tutorial = root.GetComponent<game::Tutorial>();
    hand = root.FindPath("Canvas/HandRoot/Hand");
    hand3d = root.FindChild("Hand3d");
    target = root.FindPath("Canvas/Target")->GetComponent<engine::RectTransform>();
    target3d = root.FindChild("Target3d");
    click = hand->FindChild("Click")->GetComponent<engine::ParticleEffect>();
    RunFrame();  // the first frame hides everything
  }

  // For the path hints, whose points are offsets from the screen's centre.
  Vec3 HandLocal() const { return hand->transform().localPosition(); }
  // A running total since the scene was loaded, so a test that wants later plays has to compare it
  // with a count it saved.
  int Taps() const { return click->plays(); }

  game::Tutorial* tutorial = nullptr;
  engine::GameObject* hand = nullptr;
  engine::GameObject* hand3d = nullptr;
  engine::RectTransform* target = nullptr;
  engine::GameObject* target3d = nullptr;
  engine::ParticleEffect* click = nullptr;
};

TEST_F(TutorialTest, FirstFrameHidesBothHandsAndParksTheUiHand) {
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_FALSE(hand3d->activeSelf());
  ExpectNear(HandLocal(), Rest);
  EXPECT_EQ(tutorial->HandUI(), hand);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// One cycle lasts 2.3 s: a hidden pause of 1 s, then the tilt, the swipe and the straightening.
// The rows do not hide the hand in between, so from the second row on each swipe also has to take
// over from one that is showing, and put the hand back, hidden, at its own first point in the same
// call.
TEST_F(TutorialTest, SwipesWaitHiddenTiltSwipeStraightenAndRestart) {
  struct Row {
    TutorialType type;
    Vec3 first, last;
  };
  const Row rows[] = {{TutorialType::DownSwipe, {0, 0, 0}, {0, -200, 0}},
                      {TutorialType::UpSwipe, {0, -200, 0}, {0, 0, 0}},
                      {TutorialType::RightSwipe, {-150, -100, 0}, {150, -100, 0}},
                      {TutorialType::LeftSwipe, {150, -100, 0}, {-150, -100, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(game::TutorialTypeNames[int(row.type)]));
    tutorial->ShowBaseTutorial(row.type);
    EXPECT_FALSE(hand->activeSelf());
    ExpectNear(HandLocal(), row.first);

    RunFor(0.9);  // the pause: hidden at the start point
    EXPECT_FALSE(hand->activeSelf());
    ExpectNear(HandLocal(), row.first);
    RunFor(0.2);  // 1.1 s: shown, starting to tilt
    EXPECT_TRUE(hand->activeSelf());
    RunFor(0.3);  // 1.4 s: tilted, swiping
    EXPECT_NEAR(AngleZ(hand->transform()), 10, 1e-3);
    RunFor(0.65);  // 2.05 s: at the end of the swipe, straightening
    ExpectNear(HandLocal(), row.last);
    EXPECT_TRUE(hand->activeSelf());
    RunFor(0.3);  // 2.35 s: the cycle ended at 2.3 s and began again, hidden at the start point
    EXPECT_FALSE(hand->activeSelf());
    ExpectNear(HandLocal(), row.first);
    EXPECT_NEAR(AngleZ(hand->transform()), 0, 1e-3);
    // 3.4 - 2.3 = 1.1 s into the second cycle, the same phase as the first check that found the
    // hand shown.
    RunFor(1.05);  // 3.4 s: shown again in the second cycle
    EXPECT_TRUE(hand->activeSelf());
  }
}

TEST_F(TutorialTest, ASwipeReplacingTheTapStopsTheTapsAndAppearsAfterItsPause) {
  tutorial->ClickTutorial();
  RunFor(2.0);
  ASSERT_GE(Taps(), 2);
  tutorial->ShowBaseTutorial(TutorialType::DownSwipe);
  // Read after the switch, so the last check counts only plays that come later. The 4.1 s that
  // follow would hold at least two more taps of about 1.6 s each.
  const int taps = Taps();
  EXPECT_FALSE(hand->activeSelf());
  ExpectNear(HandLocal(), {0, 0, 0});
  RunFor(0.9);
  EXPECT_FALSE(hand->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(hand->activeSelf());
  // The tilt comes before the swipe, so the hand is visible but still at the first point.
  ExpectNear(HandLocal(), {0, 0, 0});
  RunFor(3);
  EXPECT_EQ(Taps(), taps);
}

TEST_F(TutorialTest, HidingDuringTheSwipePauseKeepsTheHandHidden) {
  tutorial->ShowBaseTutorial(TutorialType::UpSwipe);
  RunFor(0.5);
  tutorial->HideTutorial();
  // 5 s in steps of 0.1 s. A show left over from the pause would come 0.5 s after the hiding, and
  // a cycle still repeating would show the hand again within 2.3 s; looking only at the end could
  // miss both.
  for (int i = 0; i < 50; ++i) {
    RunFor(0.1);
    ASSERT_FALSE(hand->activeSelf()) << "after " << (i + 1) * 0.1 << " s";
  }
  ExpectNear(HandLocal(), Rest);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// The first move goes along the hand's own down, (0, -1) turned by zRotate: 90 degrees gives (1,
// 0), so the hand goes from (200, 600) to (250, 600) in 1 s and returns in the next. The distance
// stays 50 on the screen although the hand is scaled to 0.5. The third second shows that the
// motion repeats.
TEST_F(TutorialTest, TheUiPointingHintMovesAlongTheHandsOwnDownAndBack) {
  struct Row {
    int zRotate;
    Vec3 away;  // unit direction of the first move
  };
  const Row rows[] = {{0, {0, -1, 0}}, {90, {1, 0, 0}}, {-90, {-1, 0, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE("zRotate " + std::to_string(row.zRotate));
    tutorial->ShowUiHandTutorial(*target, row.zRotate, 0.5f, 50);
    EXPECT_TRUE(hand->activeSelf());
    ExpectNear(hand->transform().position(), UiTarget);
    ExpectNear(hand->transform().localScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(engine::WrapAngle(hand->transform().eulerAngles().z), float(row.zRotate), 1e-3);
    RunFor(1);
    ExpectNear(hand->transform().position(), UiTarget + row.away * 50, 0.01f);
    RunFor(1);
    ExpectNear(hand->transform().position(), UiTarget, 0.01f);
    RunFor(1);
    ExpectNear(hand->transform().position(), UiTarget + row.away * 50, 0.01f);
  }
}

// The target moves halfway through the first move, which still ends at (200, 550), 50 below the
// old place. The return then ends at (300, 500), the new one.
TEST_F(TutorialTest, EachPointingMoveAimsAtWhereTheTargetIsWhenItBegins) {
  tutorial->ShowUiHandTutorial(*target, 0, 1, 50);
  RunFor(0.5);
  target->SetAnchoredPosition({300, 500});
  RunFor(0.5);  // the first move keeps the aim it began with
  ExpectNear(hand->transform().position(), UiTarget + Vec3{0, -50, 0}, 0.01f);
  RunFor(1);  // the way back began after the target moved
  ExpectNear(hand->transform().position(), {300, 500, 0}, 0.01f);
}

// A hint that sets no rotation of its own therefore inherits the last one. The final 2 s would
// reveal a pointing move that went on after the hiding.
TEST_F(TutorialTest, HidingResetsTheScaleButNotTheRotation) {
  tutorial->ShowUiHandTutorial(*target, 90, 0.5f, 50);
  RunFor(0.3);
  tutorial->HideTutorial();
  ExpectNear(hand->transform().localScale(), Vec3::One());
  EXPECT_NEAR(AngleZ(hand->transform()), 90, 1e-3);
  EXPECT_FALSE(hand->activeSelf());
  ExpectNear(HandLocal(), Rest);
  RunFor(2);
  ExpectNear(HandLocal(), Rest);
}

TEST_F(TutorialTest, TheEndlessMotionKeepsTheRotationTheTapLeftAndRestartsFromItsStart) {
  tutorial->ClickTutorial();
  RunFor(0.1);
  const float tapAngle = AngleZ(hand->transform());
  // The tap turns the hand between 60 and 70 degrees. Being well inside that range shows the turn
  // was cut short, so the angle compared at the end can only be the one left by the interrupted
  // tap.
  ASSERT_GT(tapAngle, 60.5f);
  ASSERT_LT(tapAngle, 69.5f);

  tutorial->ShowBaseTutorial(TutorialType::MoveInfinitive);
  EXPECT_TRUE(hand->activeSelf());
  // Unlike a swipe, this motion begins at the last point of its path, which is also where each
  // pass ends.
  ExpectNear(HandLocal(), {0, -330, 0});
  RunFor(1);
  EXPECT_GT((HandLocal() - Vec3{0, -330, 0}).Length(), 50);
  RunFor(1);  // the 2 s pass ends in this frame and begins again from the start
  ExpectNear(HandLocal(), {0, -330, 0});
  EXPECT_TRUE(hand->activeSelf());
  RunFor(0.5);
  EXPECT_NEAR(AngleZ(hand->transform()), tapAngle, 1e-3);
}

// Like the endless motion, the sweep starts and ends at the path's last point, but it sets its own
// lean of 10 degrees at once.
TEST_F(TutorialTest, TheRightLeftSweepLeansTheHand) {
  tutorial->ShowBaseTutorial(TutorialType::MoveRightLeft);
  EXPECT_TRUE(hand->activeSelf());
  ExpectNear(HandLocal(), {0, -330, 0});
  EXPECT_NEAR(AngleZ(hand->transform()), 10, 1e-3);
  // The legs are 150, 300 and 150 long, so a quarter of the 2 s pass brings the hand close to the
  // right-hand point.
  RunFor(0.5);  // a quarter of the way: out at the right
  EXPECT_GT(HandLocal().x, 100);
  RunFor(1.5);
  ExpectNear(HandLocal(), {0, -330, 0});
}

// At 1.1 s the swipe is past its pause and visible. Had the unknown type stopped it, the hand
// would have stayed hidden; had it restarted it, only 0.6 s of the new pause would be over.
TEST_F(TutorialTest, ATypeOutsideTheEnumerationLeavesTheRunningHintAlone) {
  for (int value : {7, -1}) {
    SCOPED_TRACE("type " + std::to_string(value));
    tutorial->ShowBaseTutorial(TutorialType::DownSwipe);
    RunFor(0.5);
    tutorial->ShowBaseTutorial(static_cast<TutorialType>(value));
    RunFor(0.6);  // a restart would still be in its 1 s pause
    EXPECT_TRUE(hand->activeSelf());
  }
}

// Each tap plays the particle twice, when the press is complete and when the tap ends, but the
// start of the first tap plays nothing. Hence the totals 1, 2 and 3 at 0.25, 1.65 and 1.85 s.
TEST_F(TutorialTest, TheTapPlaysTheParticleAtEachPressAndAtTheEndOfEachTap) {
  tutorial->ClickTutorial();
  EXPECT_TRUE(hand->activeSelf());
  RunFor(0.1);
  EXPECT_EQ(Taps(), 0);
  RunFor(0.15);  // 0.25 s: pressed
  EXPECT_EQ(Taps(), 1);
  EXPECT_NEAR(AngleZ(hand->transform()), 70, 1e-3);
  RunFor(1.3);  // 1.55 s: lifting
  EXPECT_EQ(Taps(), 1);
  RunFor(0.1);  // 1.65 s: the tap ended and the next began
  EXPECT_EQ(Taps(), 2);
  RunFor(0.2);  // 1.85 s: pressed again
  EXPECT_EQ(Taps(), 3);
}

TEST_F(TutorialTest, TheThreeDHandPointsUpAndBackAndGivesWayToTheNextHint) {
  tutorial->Show3dHandTutorial(*target3d);
  EXPECT_TRUE(hand3d->activeSelf());
  EXPECT_FALSE(hand->activeSelf());
  ExpectNear(hand3d->transform().position(), {1, 2, 3});
  RunFor(1);
  ExpectNear(hand3d->transform().position(), {1, 3, 3});
  RunFor(1);
  ExpectNear(hand3d->transform().position(), {1, 2, 3});

  RunFor(0.5);
  tutorial->ShowUiHandTutorial(*target, 0, 1, 50);
  EXPECT_FALSE(hand3d->activeSelf());
  // Taken after the switch, halfway through a rise: the 3D hand is hidden where it stopped and is
  // not sent back to its target.
  const Vec3 stoppedAt = hand3d->transform().position();
  RunFor(2);
  ExpectNear(hand3d->transform().position(), stoppedAt);
}

// Destroying the component ends its tweens without parking the hand, which stays at the swipe's
// first point and not at Rest. The 3 s run past the end of the pause, when the hand would have
// appeared.
TEST_F(TutorialTest, ADestroyedTutorialLeavesTheHandsStill) {
  tutorial->ShowBaseTutorial(TutorialType::DownSwipe);
  RunFor(0.5);
  scene.Destroy(tutorial);
  RunFor(3);
  EXPECT_FALSE(hand->activeSelf());
  ExpectNear(HandLocal(), {0, 0, 0});
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TutorialTest, AnEmptyPathIsALoadErrorNamingFileAndField) {
  for (const char* field : {"_infinitiveMotion", "_downMotion", "_rightLeftMotion"}) {
    SCOPED_TRACE(field);
    std::string json = TutorialJson;
    const std::string key = std::string("\"") + field + "\": [";
    size_t at = json.find(key);
    ASSERT_NE(at, std::string::npos);
    // The first double bracket after the key closes both the last point and the path, so the
    // replacement leaves the field present with an empty list and the rest of the JSON intact.
    size_t end = json.find("]]", at);
    json.replace(at, end + 2 - at, key + "]");
    try {
      Load(json, std::string(field) + ".json");
      ADD_FAILURE() << "loaded";
    } catch (const engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string(field) + ".json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tutorialtest
