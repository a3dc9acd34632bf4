// The adapters that tween a scene object's own values: a fade of a colour it holds, a
// scale from a fixed start.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/FadeTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

TEST(ObjectTweens, AFadeMovesOnlyTheAlphaAndStopsWithItsOwner) {
  Scene scene(1);
  GameObject& owner = scene.CreateObject("Dimmer");
  Color color{0.2f, 0.4f, 0.6f, 0};
  Tweens(scene).Play(FadeTo(owner, color, 1.0f, 1.0).SetEase(Ease::Linear));
  scene.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(color.a, 0.25f);
  EXPECT_EQ(color.r, 0.2f);
  EXPECT_EQ(color.g, 0.4f);
  EXPECT_EQ(color.b, 0.6f);

  scene.DestroyImmediate(&owner);
  color.a = 0.9f;
  scene.RunFrame(0.25f);
  EXPECT_EQ(color.a, 0.9f);  // a destroyed owner's colour is never written again
}

TEST(ObjectTweens, AScaleFromAStartBeginsThereWhateverTheScaleIs) {
  Scene scene(1);
  GameObject& popup = scene.CreateObject("Popup");
  popup.transform().SetLocalScale({5, 5, 5});
  auto& tweens = Tweens(scene);
  tweens.Play(ScaleFromTo(popup, {}, {2, 2, 2}, 1.0).SetEase(Ease::Linear));
  scene.RunFrame(0.5f);
  EXPECT_FLOAT_EQ(popup.transform().localScale().x, 1.0f);
  // A second scale-in while the first still runs starts from the start again, not from where the first got.
  tweens.Play(ScaleFromTo(popup, {}, {2, 2, 2}, 1.0).SetEase(Ease::Linear));
  scene.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(popup.transform().localScale().x, 0.5f);
  scene.RunFrame(1.0f);
  EXPECT_EQ(popup.transform().localScale(), (Vec3{2, 2, 2}));
}
