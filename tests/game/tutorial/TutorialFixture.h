// A headless scene with tweens and a UI, into which the tests load small templates written on the spot.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/tutorial/RegisterTutorialComponents.h"
#include "game/wiring/RegisterGameComponents.h"
#include "tests/support/PointerFrame.h"
#include "tests/support/TemplateFolder.h"

namespace tutorialtest {

inline constexpr float Dt = 1.0f / 60.0f;

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    game::RegisterGameComponents();
    game::RegisterTutorialComponents();
  }

  /// Writes `json` as `file` in the test's own assets folder and instantiates it at the scene's root.
  engine::GameObject& Load(const std::string& json, const std::string& file = "fixture.json") {
    templates_.Write(file, json);
    return templates_.Instantiate(file);
  }

  /// One frame with the pointer at `at` (screen pixels, origin at the bottom left), held or not, fed as the
  /// host does: the UI sees the press first and hides from the game what it takes.
  void Frame(engine::Vec2 at, bool held, float dt = Dt) { support::RunPointerFrame(scene, at, held, dt); }
  void RunFrame(float dt = Dt) { support::RunRoutedFrame(scene, dt); }
  /// Plays frames of Dt until `seconds` more of wall time have passed.
  void RunFor(double seconds) {
    for (int frames = int(seconds / Dt + 0.5); frames > 0; --frames) RunFrame();
  }
  /// Plays frames until the scene's game time reaches `seconds` since the scene began.
  void RunUntil(double seconds) {
    while (scene.time().gameTime + Dt / 2 < seconds) RunFrame();
  }

  engine::Scene scene;
  engine::TweenManager& tweens = engine::Tweens(scene);
  engine::UiSystem& ui = engine::UiSystem::Install(scene);

 private:
  TemplateFolder templates_{scene};
};

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// The z Euler angle in (-180, 180].
inline float AngleZ(const engine::Transform& t) { return engine::WrapAngle(t.localEulerAngles().z); }

}  // namespace tutorialtest
