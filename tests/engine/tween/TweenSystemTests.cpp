// Tweens in the frame loop: a tween's clock starts when the tween is played, wherever in the frame that is.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

// Runs its action once, from the frame's update callbacks (as a popup opened by game code is).
class RunOnFrame : public Component {
 public:
  std::function<void()> action;
  void OnFrame() override {
    if (auto a = std::exchange(action, nullptr)) a();
  }
};

}  // namespace

TEST(TweenSystem, ATweenLastsItsDurationFromWhenItWasPlayed) {
  constexpr float Dt = 1.0f / 60.0f;
  constexpr double Duration = 0.35;
  for (bool fromCallbacks : {true, false}) {
    Scene scene(1);
    TweenManager& tweens = Tweens(scene);
    GameObject& popup = scene.CreateObject("Popup");
    auto& runner = popup.AddComponent<RunOnFrame>();
    double playedAt = -1, completedAt = -1;
    auto play = [&] {
      playedAt = scene.time().gameTime;
      tweens.Play(
          ScaleTo(popup, Vec3::One(), Duration).OnComplete([&] { completedAt = scene.time().gameTime; }));
    };
    for (int frame = 0; frame < 60; ++frame) {
      if (frame == 10) {
        if (fromCallbacks)
          runner.action = play;
        else
          play();  // between frames: the next frame's time is all the tween's
      }
      scene.RunFrame(Dt);
    }
    ASSERT_GE(completedAt, 0) << fromCallbacks;
    // Done in the first tween stage at or past its end: never early, at most one frame late.
    EXPECT_GE(completedAt - playedAt, Duration - 1e-6) << fromCallbacks;
    EXPECT_LT(completedAt - playedAt, Duration + Dt) << fromCallbacks;
  }
}
