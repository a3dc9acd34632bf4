/*
 * Opens and closes a popup together with its dimmer. Show makes the object active and plays a
 * scale tween whose completion runs the second callback; Hide just deactivates both.
 */
#include "game/ui/UIScaler.h"

#include "engine/core/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace game {

void UIScaler::Describe(engine::FieldVisitor& v) {
  v.Field("_time", _time);
  v.Field("_scale", _scale);
  v.Field("_ease", _ease, engine::EaseNames());
  v.Field("_effectManager", _effectManager);
}

void UIScaler::Show(const std::function<void()>& before, const std::function<void()>& after) {
  // Runs before activation, so a popup that was hidden never shows what this callback clears.
  if (before) before();
  gameObject().SetActive(true);
  if (DimedFader* f = _effectManager.Get()) f->Show();
  transform().SetLocalScale({0, 0, 0});
  // From zero, whatever an earlier scale-in still running writes before this one starts.
  auto tween = engine::ScaleFromTo(gameObject(), {}, {_scale, _scale, _scale}, _time).SetEase(_ease);
  // The callback is kept until the tween completes, so whatever it captures must stay valid that
  // long.
  if (after) tween.OnComplete(after);
  engine::Tweens(scene()).Play(std::move(tween));
}

void UIScaler::Hide() {
  gameObject().SetActive(false);
  if (DimedFader* f = _effectManager.Get()) f->Hide();
}

}  // namespace game
