// The UI hub's motion pieces, played in the booted game: popups, stars, the money token, the
// enemy icon, the views.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiImage.h"
#include "game/camera/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"
#include "game/ui/MoveableMoney.h"
#include "game/ui/StarsActivator.h"
#include "game/ui/UIMediator.h"
#include "game/ui/UIScaler.h"
#include "game/ui/UIStartScale.h"
#include "tests/support/ScenarioFixture.h"

using namespace scenario;

// The suites, each named for what its tests check.
using PopupTest = ScenarioTest;
using MoneyTokenTest = ScenarioTest;
using EnemyIconTest = ScenarioTest;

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

TEST_F(PopupTest, ReopeningAPopupRestartsItsScaleInAndHidingLeavesTheTweenRunning) {
  std::vector<float> scales;
  Run("", 40, false, [&](app::GameHost& h) {
    long f = h.FrameIndex();
    auto* mediator = game::ServiceLocator::UIMediator();
    engine::GameObject* popup = Find(h, "Scene/Canvas/CompletePopup");
    if (f == 5) mediator->ShowCompletePopup(1.0f);
    if (f == 10) scales.push_back(popup->transform().localScale().x);  // partway in
    if (f == 10) mediator->ShowCompletePopup(1.0f);                    // again: back to zero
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

TEST_F(MoneyTokenTest, MoneyTokenTravelsHomeAndStopsWhilePaused) {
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

TEST_F(EnemyIconTest, TwoStartsInOneFrameShowTheLastLevelsEnemyAndOneDrawingView) {
  // Level 1 is built, then level 2 over it, in one frame: the icon, filled a frame after each start, shows
  // the enemy of the level that stands, and the drawing view comes on once, a frame later.
  bool drawingOnNextFrame = false, drivingOff = false, drawingOffAtOnce = false;
  std::string picture;
  Events run = Run("", 6, false, [&](app::GameHost& h) {
    auto* gm = game::ServiceLocator::GameManager();
    auto* views = Find(h, "Scene/CameraRig");
    auto* drawing = views->FindChild("DrawingView")->GetComponent<engine::VirtualCamera>();
    auto* driving = views->FindChild("DrivingView")->GetComponent<engine::VirtualCamera>();
    if (h.FrameIndex() == 2) {
      driving->SetEnabled(true);
      drawing->SetEnabled(false);
      game::SaveData& save = game::ServiceLocator::SaveSystem()->GetSaveData();
      save.LevelIndex = 0;
      gm->OnStart.Raise();
      save.LevelIndex = 1;
      gm->OnStart.Raise();
      drivingOff = !driving->enabled();
      drawingOffAtOnce = !drawing->enabled();  // not before the next frame
    }
    if (h.FrameIndex() == 3) drawingOnNextFrame = drawing->enabled();
    if (h.FrameIndex() == 5)
      if (auto* icon = Find(h, "Scene/Canvas/EnemyIconParent/EnemyIcon"))
        picture = icon->GetComponent<engine::UiImage>()->picture.path;
  });
  EXPECT_TRUE(drivingOff);
  EXPECT_TRUE(drawingOffAtOnce);
  EXPECT_TRUE(drawingOnNextFrame);

  Events levels = Of(run, "level"), icons = Of(run, "enemyIcon");
  ASSERT_EQ(levels.size(), 3u);  // the boot's level 1, then the two starts
  EXPECT_EQ(levels[1]["path"], "levels/level1.json");
  EXPECT_EQ(levels[2]["path"], "levels/level2.json");
  ASSERT_EQ(icons.size(), 3u);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(icons[i]["frame"], levels[2]["frame"]);  // the next frame: raised between frames
    EXPECT_EQ(icons[i]["picture"], "sprites/level2-enemy.png") << "start " << i << " showed a level gone";
  }
  EXPECT_EQ(picture, "sprites/level2-enemy.png");
}
