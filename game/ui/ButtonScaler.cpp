/*
 * Starts one endless yoyo tween from the button's authored scale to MaxScale and back; with the
 * default 0.6 s each way, a full pulse takes 1.2 s.
 */
#include "game/ui/ButtonScaler.h"

#include "engine/core/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace game {

void ButtonScaler::Describe(engine::FieldVisitor& v) {
  v.Field("MaxScale", MaxScale);
  v.Field("Easing", Easing, engine::EaseNames());
  v.Field("time", time);
}

void ButtonScaler::OnFirstFrame() {
  engine::Tweens(scene()).Play(
      engine::ScaleTo(gameObject(), MaxScale, time).SetEase(Easing).SetLoops(-1, engine::LoopType::Yoyo));
}

}  // namespace game
