#include "game/ui/DimedFader.h"

#include <functional>

#include "engine/core/Scene.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenSystem.h"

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

}  // namespace game
