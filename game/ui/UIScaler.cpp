#include "game/ui/UIScaler.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SceneTweens.h"

namespace game {

void DimedFader::Describe(engine::FieldVisitor& v) {
  v.Field("timeAnimate", timeAnimate);
  v.Field("image", image);
}

void DimedFader::OnCreate() {
  if (engine::UiImage* img = image.Get()) {
    _color = img->color;
    _color.a = 0;
  }
}

void DimedFader::Show() {
  gameObject().SetActive(true);
  engine::UiImage* img = image.Get();
  if (!img) return;
  img->color = _color;
  engine::Ref<engine::UiImage> ref = img;
  engine::Tweens(scene()).Play(
      engine::Tween::To(engine::TargetOf(*img), std::function<float()>([ref] { return ref ? ref->color.a : 0.0f; }),
                        std::function<void(const float&)>([ref](const float& a) {
                          if (ref) ref->color.a = a;
                        }),
                        1.0f, timeAnimate));
}

void DimedFader::Hide() { gameObject().SetActive(false); }

void UIScaler::Describe(engine::FieldVisitor& v) {
  v.Field("_time", _time);
  v.Field("_scale", _scale);
  v.Field("_ease", _ease, engine::EaseNames());
  v.Field("_effectManager", _effectManager);
}

void UIScaler::Show(const std::function<void()>& before, const std::function<void()>& after) {
  if (before) before();
  gameObject().SetActive(true);
  if (DimedFader* f = _effectManager.Get()) f->Show();
  transform().SetLocalScale({0, 0, 0});
  // From zero, whatever an earlier scale-in still running writes before this one starts.
  engine::Transform* t = &transform();
  auto tween = engine::Tween::To(engine::TargetOf(gameObject()), std::function<engine::Vec3()>([] { return engine::Vec3{}; }),
                                 std::function<void(const engine::Vec3&)>([t](const engine::Vec3& v) { t->SetLocalScale(v); }),
                                 engine::Vec3{_scale, _scale, _scale}, _time)
                   .SetEase(_ease);
  if (after) tween.OnComplete(after);
  engine::Tweens(scene()).Play(std::move(tween));
}

void UIScaler::Hide() {
  gameObject().SetActive(false);
  if (DimedFader* f = _effectManager.Get()) f->Hide();
}

void StarsActivator::Describe(engine::FieldVisitor& v) {
  v.Field("_stars", _stars);
  v.Field("_starsPanel", _starsPanel);
  v.Field("_ease", _ease, engine::EaseNames());
  v.Field("_duration", _duration);
}

int StarsActivator::StarCount(float progress) {
  if (progress > 0.75f) return 3;
  if (progress > 0.5f) return 2;
  if (progress > 0.25f) return 1;
  return 0;
}

void StarsActivator::ShowStars(float progress) {
  HideStars();
  auto& tweens = engine::Tweens(scene());
  tweens.Kill(_sequence);
  engine::Sequence sequence;
  if (engine::GameObject* panel = _starsPanel.Get()) panel->SetActive(true);
  int count = StarCount(progress);
  for (int i = 0; i < count && size_t(i) < _stars.size(); ++i) {
    engine::GameObject* star = _stars[size_t(i)].Get();
    if (!star) continue;
    star->transform().SetLocalScale({0, 0, 0});
    star->SetActive(true);
    sequence.Append(engine::ScaleTo(*star, {1, 1, 1}, _duration).SetEase(_ease));
  }
  _sequence = tweens.Play(std::move(sequence));
  scene().log().Emit("stars", {{"count", count}});
}

void StarsActivator::HideStars() {
  engine::Tweens(scene()).Kill(_sequence);
  for (auto& s : _stars)
    if (engine::GameObject* star = s.Get()) star->SetActive(false);
}

void ButtonScaler::Describe(engine::FieldVisitor& v) {
  v.Field("MaxScale", MaxScale);
  v.Field("Easing", Easing, engine::EaseNames());
  v.Field("time", time);
}

void ButtonScaler::OnFirstFrame() {
  engine::Tweens(scene()).Play(
      engine::ScaleTo(gameObject(), MaxScale, time).SetEase(Easing).SetLoops(-1, engine::LoopType::Yoyo));
}

void UIStartScale::OnCreate() { _scaler = gameObject().GetComponent<engine::CanvasScaler>(); }

void UIStartScale::OnFrame() {
  engine::Camera* camera = scene().GetService<engine::Camera>();
  if (!camera || !_scaler) return;
  _scaler->matchWidthOrHeight = MatchFor(camera->aspect());
}

}  // namespace game
