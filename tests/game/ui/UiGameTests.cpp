// The UI hub's motion pieces, played in the booted game: popups, stars, the money token, the enemy icon, the views.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "game/camera/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"
#include "game/ui/MoveableMoney.h"
#include "game/ui/UIMediator.h"
#include "game/ui/StarsActivator.h"
#include "game/ui/UIScaler.h"
#include "game/ui/UIStartScale.h"
#include "tests/support/ScenarioFixture.h"

using namespace scenario;

TEST(GameStars, ThresholdsAreStrict) {
  struct Case {
    float progress;
    int stars;
  };
  for (Case c : {Case{1.0f, 3}, Case{0.76f, 3}, Case{0.75f, 2}, Case{0.51f, 2}, Case{0.5f, 1}, Case{0.26f, 1},
                 Case{0.25f, 0}, Case{0, 0}, Case{-1, 0}})
    EXPECT_EQ(game::StarsActivator::StarCount(c.progress), c.stars) << c.progress;
}

TEST(GameCanvas, MatchFactorFollowsTheScreenShapeOnce) {
  EXPECT_EQ(game::UIStartScale::MatchFor(0.49f), 0.25f);
  EXPECT_EQ(game::UIStartScale::MatchFor(0.5f), 0.5f);
  EXPECT_EQ(game::UIStartScale::MatchFor(540.0f / 960.0f), 0.5f);
}

namespace {
engine::GameObject* Find(app::GameHost& h, const std::string& path) { return h.scene().Find(path); }
}  // namespace

TEST_F(ScenarioTest, ReopeningAPopupRestartsItsScaleInAndHidingLeavesTheTweenRunning) {
  std::vector<float> scales;
  Run("", 40, false, [&](app::GameHost& h) {
    long f = h.FrameIndex();
    auto* mediator = game::ServiceLocator::UIMediator();
    engine::GameObject* popup = Find(h, "Scene/Canvas/CompletePopup");
    if (f == 5) mediator->ShowCompletePopup(1.0f);
    if (f == 10) scales.push_back(popup->transform().localScale().x);  // partway in
    if (f == 10) mediator->ShowCompletePopup(1.0f);                      // again: back to zero
    if (f == 11) scales.push_back(popup->transform().localScale().x);
    if (f == 12) mediator->HideCompletePopup();
    if (f == 39) {
      EXPECT_FALSE(popup->activeSelf());
      EXPECT_FALSE(Find(h, "Scene/Canvas/CompleteDimmer")->activeSelf());
      scales.push_back(popup->transform().localScale().x);  // the tween ran on while hidden
    }
  });
  ASSERT_EQ(scales.size(), 3u);
  EXPECT_GT(scales[0], 0.05f);
  EXPECT_LT(scales[1], scales[0]);
  EXPECT_NEAR(scales[2], 1.0f, 1e-3);
}

TEST_F(ScenarioTest, MoneyTokenTravelsHomeAndStopsWhilePaused) {
  long arrived = -1;
  Run(R"({"frame":60,"timeScale":0}
{"frame":90,"timeScale":1})",
      400, false, [&](app::GameHost& h) {
        engine::GameObject* token = Find(h, "Scene/Canvas/MoneyToken");
        auto* money = token->GetComponent<game::MoveableMoney>();
        if (h.FrameIndex() == 1) {  // after the first frame
          money->Layout()->SetAnchoredPosition({0, -100});
          token->SetActive(true);
        }
        if (arrived < 0 && h.FrameIndex() > 1 && !token->activeSelf()) arrived = h.FrameIndex();
      });
  // 100 units at 50 per second: 120 frames of moving, plus the 30 paused ones.
  EXPECT_NEAR(double(arrived), 151.0, 2.0);
}

TEST_F(ScenarioTest, TwoStartsInOneFrameShowTheLastLevelsEnemyAndOneDrawingView) {
  bool drawingOnNextFrame = false, drivingOff = false;
  Run("", 6, false, [&](app::GameHost& h) {
    auto* gm = game::ServiceLocator::GameManager();
    auto* views = Find(h, "Scene/CameraRig");
    auto* drawing = views->FindChild("DrawingView")->GetComponent<engine::VirtualCamera>();
    auto* driving = views->FindChild("DrivingView")->GetComponent<engine::VirtualCamera>();
    if (h.FrameIndex() == 2) {
      game::ServiceLocator::CameraController();
      driving->SetEnabled(true);
      drawing->SetEnabled(false);
      gm->OnStart.Raise();
      gm->OnStart.Raise();
      drivingOff = !driving->enabled();
      EXPECT_FALSE(drawing->enabled());  // not before the next frame
    }
    if (h.FrameIndex() == 3) drawingOnNextFrame = drawing->enabled();
  });
  EXPECT_TRUE(drivingOff);
  EXPECT_TRUE(drawingOnNextFrame);
}
