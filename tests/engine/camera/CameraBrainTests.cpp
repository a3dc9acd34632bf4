/*
 * Steps a scene frame by frame and checks which virtual camera the brain picks and what pose and
 * field of view it gives the main camera. Views are created, switched or moved between frames, or
 * inside a frame through a hook component, and the result is read back from the camera object
 * after stepping. The tests depend on frame counts: at 60 frames a second, 30 frames are half of a
 * one-second blend, and the frame that first sees a change already counts. The fixture starts with
 * a blend time of zero, so tests that need a blend set one first.
 */
#include <functional>

#include "CameraFixture.h"
#include "engine/camera/CameraRigSystem.h"

using namespace engine;
using namespace cameratest;

namespace {

/// Runs a callback in its per-frame call, to act in the middle of a frame.
class FrameHook : public Component {
 public:
  std::function<void()> onFrame;
  void OnFrame() override {
    if (onFrame) onFrame();
  }
};

class CameraBrainTest : public CameraTest {
 protected:
  /// Destroys every view, and lets the brain see a frame with none live, so the next view starts with a cut.
  void ClearViews() {
    // Destroy is deferred to the end of a frame, so the root list does not change under this loop.
    for (const auto& root : scene.roots())
      if (root.get() != cameraObject) scene.Destroy(root.get());
    // The views go at the end of the first frame; the second is the one in which the brain finds
    // none.
    Frames(2);
  }
};

}  // namespace

TEST_F(CameraBrainTest, BrainShowsTheEnabledViewWithTheHighestPriority) {
  auto& low = MakeView("Low", 10, {1, 0, 0});
  auto& high = MakeView("High", 20, {2, 0, 0}, Quat::Euler(0, 90, 0));
  auto& mid = MakeView("Mid", 15, {3, 0, 0});
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), &high);
  EXPECT_TRUE(Near(CameraPosition(), {2, 0, 0}));
  EXPECT_TRUE(Near(CameraRotation(), Quat::Euler(0, 90, 0)));

  high.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), &mid);
  EXPECT_TRUE(Near(CameraPosition(), {3, 0, 0}));

  mid.gameObject().SetActive(false);  // an inactive object counts like a disabled view
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), &low);

  high.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), &high);

  scene.Destroy(&high.gameObject());
  Frames(2);
  EXPECT_EQ(brain->liveCamera(), &low);
}

TEST_F(CameraBrainTest, PriorityTiesGoToTheMostRecentlyEnabledView) {
  auto& a = MakeView("A", 10, {1, 0, 0});
  auto& b = MakeView("B", 10, {2, 0, 0});
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), &b) << "created later counts as enabled later";

  // Off and on again without a frame between: the brain cannot notice this by comparing states
  // once a frame, so SetEnabled itself has to record the order.
  a.SetEnabled(false);
  a.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), &a);

  // Enabled through the base class, in two frames: seen when the brain next looks.
  b.Component::SetEnabled(false);
  Frames(1);
  b.Component::SetEnabled(true);
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), &b);

  a.gameObject().SetActive(false);
  Frames(1);
  a.gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), &a) << "re-activating the object counts as enabling";

  // Both enabled in one frame through SetEnabled: the later call wins.
  a.SetEnabled(false);
  b.SetEnabled(false);
  Frames(1);
  b.SetEnabled(true);
  a.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), &a);
}

TEST_F(CameraBrainTest, WithNoLiveViewTheCameraStaysWhereItWasPut) {
  cameraObject->transform().SetPosition({7, 7, 7});
  Frames(2);
  EXPECT_TRUE(Near(CameraPosition(), {7, 7, 7}));
  EXPECT_EQ(brain->liveCamera(), nullptr);

  brain->SetDefaultBlendTime(1.0f);
  auto& view = MakeView("View", 10, {1, 2, 3});
  Frames(1);
  EXPECT_TRUE(Near(CameraPosition(), {1, 2, 3})) << "nothing to blend from: a cut";

  view.SetEnabled(false);
  cameraObject->transform().SetPosition({-4, 0, 0});  // placed by hand, as at a level start
  Frames(3);
  EXPECT_TRUE(Near(CameraPosition(), {-4, 0, 0}));

  view.SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(Near(CameraPosition(), {1, 2, 3}));
  EXPECT_FALSE(brain->isBlending());
}

TEST_F(CameraBrainTest, BlendPassesTheMidpointAndEndsOnTheNewView) {
  struct Case {
    BlendCurve curve;
    float atQuarter;  // share of the way after a quarter of the blend
  };
  // The ease value is 3t^2 - 2t^3 at t = 0.25: 0.1875 - 0.03125 = 0.15625, which puts the camera
  // at x = 1.875. Both curves pass 0.5 at half time, so the midpoint checks serve both.
  for (Case c : {Case{BlendCurve::Linear, 0.25f}, Case{BlendCurve::EaseInOut, 0.15625f}}) {
    SCOPED_TRACE(BlendCurveNames[size_t(c.curve)]);
    ClearViews();

    brain->SetDefaultBlendTime(1.0f);
    brain->SetBlendCurve(c.curve);
    MakeView("From", 10, {0, 0, 0});
    Frames(1);
    ASSERT_TRUE(Near(CameraPosition(), {0, 0, 0}));
    MakeView("To", 20, {12, 0, 0}, Quat::Euler(0, 90, 0));

    Frames(15);  // the frame that sees the change counts: 0.25 s
    EXPECT_TRUE(brain->isBlending());
    EXPECT_TRUE(Near(CameraPosition(), {12 * c.atQuarter, 0, 0}, 2e-3f));
    Frames(15);  // 0.5 s
    EXPECT_TRUE(Near(CameraPosition(), {6, 0, 0}, 2e-3f));
    EXPECT_TRUE(Near(CameraRotation(), Quat::Euler(0, 45, 0), 0.1f));
    Frames(29);
    EXPECT_TRUE(brain->isBlending());
    Frames(1);  // 1 s
    EXPECT_FALSE(brain->isBlending());
    EXPECT_TRUE(Near(CameraPosition(), {12, 0, 0}));
    EXPECT_TRUE(Near(CameraRotation(), Quat::Euler(0, 90, 0)));
  }
}

TEST_F(CameraBrainTest, ZeroBlendTimeOrCutCurveSwitchesAtOnce) {
  struct Case {
    const char* name;
    float brainDefault;
    float viewBlendIn;
    BlendCurve curve;
  };
  // A view blend-in of -1 leaves the choice to the brain's default, while 0 is a real value that
  // overrides the default of 2 seconds. The last case has a 2-second default, so its cut comes
  // from the curve alone.
  const Case cases[] = {{"brain default 0", 0, -1, BlendCurve::EaseInOut},
                        {"view blend-in 0", 2, 0, BlendCurve::EaseInOut},
                        {"cut curve", 2, -1, BlendCurve::Cut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearViews();
    brain->SetDefaultBlendTime(c.brainDefault);
    brain->SetBlendCurve(c.curve);
    MakeView("From", 10, {0, 0, 0});
    Frames(1);
    MakeView("To", 20, {5, 0, 0}).SetBlendInTime(c.viewBlendIn);
    Frames(1);
    EXPECT_TRUE(Near(CameraPosition(), {5, 0, 0}));
    EXPECT_FALSE(brain->isBlending());
  }
}

TEST_F(CameraBrainTest, ViewBlendInTimeOverridesTheBrainDefault) {
  brain->SetDefaultBlendTime(10.0f);
  brain->SetBlendCurve(BlendCurve::Linear);
  MakeView("From", 10, {0, 0, 0});
  Frames(1);
  MakeView("To", 20, {10, 0, 0}).SetBlendInTime(0.5f);
  // 15 frames are 0.25 s, half of the view's 0.5 s, hence x = 5. With the brain's 10 s the camera
  // would have reached x = 0.25.
  Frames(15);
  EXPECT_TRUE(Near(CameraPosition(), {5, 0, 0}, 2e-3f));
}

TEST_F(CameraBrainTest, BlendHoldsWhileTheGameIsPaused) {
  brain->SetDefaultBlendTime(1.0f);
  brain->SetBlendCurve(BlendCurve::Linear);
  MakeView("From", 10, {0, 0, 0});
  Frames(1);
  MakeView("To", 20, {10, 0, 0});
  Frames(30);
  Vec3 half = CameraPosition();
  scene.time().timeScale = 0;
  // These 60 frames would finish the blend if it ran on unscaled time.
  Frames(60);
  EXPECT_TRUE(Near(CameraPosition(), half));
  EXPECT_TRUE(brain->isBlending());
  scene.time().timeScale = 1;
  Frames(30);
  EXPECT_TRUE(Near(CameraPosition(), {10, 0, 0}));
}

TEST_F(CameraBrainTest, ChangeInTheMiddleOfABlendContinuesWithoutAJump) {
  brain->SetDefaultBlendTime(1.0f);
  brain->SetBlendCurve(BlendCurve::Linear);
  MakeView("A", 10, {0, 0, 0});
  Frames(1);
  auto& b = MakeView("B", 20, {10, 0, 0});
  Frames(30);
  Vec3 before = CameraPosition();
  ASSERT_TRUE(Near(before, {5, 0, 0}, 2e-3f));

  MakeView("C", 30, {5, 10, 0});
  Frames(1);
  // One frame of a one-second blend from where the camera was: a sixtieth of the way, not a jump to A or B.
  EXPECT_TRUE(Near(CameraPosition(), Lerp(before, Vec3{5, 10, 0}, 1.0f / 60.0f), 2e-3f));
  // B is no longer the target but was part of the interrupted blend; switching it off must not
  // disturb the pose the new blend started from.
  b.SetEnabled(false);
  Frames(59);
  EXPECT_TRUE(Near(CameraPosition(), {5, 10, 0}));
}

TEST_F(CameraBrainTest, BlendFromAViewThatKeepsMovingFollowsIt) {
  brain->SetDefaultBlendTime(1.0f);
  brain->SetBlendCurve(BlendCurve::Linear);
  auto& target = MakeTarget("Car", {0, 0, 0});
  auto& chase = MakeView("Chase", 10, {});
  chase.SetFollow(&target);
  chase.SetFollowOffset({0, 0, 0});
  Frames(1);
  MakeView("Still", 20, {0, 10, 0});
  target.transform().SetPosition({4, 0, 0});  // the old view still moves with its car during the blend
  Frames(30);
  // Halfway between the car's new place (4, 0, 0) and (0, 10, 0). A start pose frozen when the
  // blend began would give (0, 5, 0).
  EXPECT_TRUE(Near(CameraPosition(), {2, 5, 0}, 2e-3f));
}

TEST_F(CameraBrainTest, CameraTakesTheViewsFieldOfView) {
  brain->SetDefaultBlendTime(1.0f);
  brain->SetBlendCurve(BlendCurve::Linear);
  MakeView("Wide", 10, {}).SetFieldOfView(80);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 80);
  MakeView("Narrow", 20, {}).SetFieldOfView(40);
  Frames(30);
  EXPECT_NEAR(camera->fieldOfView(), 60, 0.05f);
  Frames(30);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 40);
}

TEST_F(CameraBrainTest, PoseIsFinalInTheFrameOfAChangeMadeByLaterComponents) {
  auto& target = MakeTarget("Car", {0, 0, 0});
  auto& follow = MakeView("Follow", 10, {});
  follow.SetFollow(&target);
  follow.SetFollowOffset({0, 1, -5});
  auto& other = MakeView("Other", 5, {100, 0, 0});
  other.SetEnabled(false);
  // Created after the brain, so its per-frame call runs after the brain's object's calls.
  auto& hook = scene.CreateObject("Hook").AddComponent<FrameHook>();
  Frames(1);

  // The brain has to place the camera after the OnFrame calls of the frame: (3, 0, 0) plus the
  // offset (0, 1, -5) gives (3, 1, -5).
  hook.onFrame = [&] { target.transform().SetPosition({3, 0, 0}); };
  Frames(1);
  EXPECT_TRUE(Near(CameraPosition(), {3, 1, -5}))
      << "a target moved in OnFrame is followed in the same frame";

  // Other has the lower priority, 5 against 10, so it takes over just because Follow is disabled
  // in the same call. The blend time is zero, so the switch shows in full in this frame.
  hook.onFrame = [&] {
    follow.SetEnabled(false);
    other.SetEnabled(true);
  };
  Frames(1);
  EXPECT_TRUE(Near(CameraPosition(), {100, 0, 0})) << "a view switched in OnFrame is shown in the same frame";
}

TEST_F(CameraBrainTest, RigServiceIsSharedAndDisabledBrainDoesNothing) {
  EXPECT_EQ(scene.GetService<CameraRigSystem>(), &CameraRigSystem::Of(scene));
  MakeView("View", 10, {1, 1, 1});
  brain->SetEnabled(false);
  Frames(2);
  // The camera object has not been moved since it was made at the origin, so any other position
  // would mean that the disabled brain wrote to it.
  EXPECT_TRUE(Near(CameraPosition(), {0, 0, 0}));
  brain->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(Near(CameraPosition(), {1, 1, 1}));
}
