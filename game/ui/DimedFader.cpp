/*
 * Takes the image's colour at creation with its alpha set to 0, and starts each fade from that
 * copy.
 */
#include "game/ui/DimedFader.h"

#include "engine/core/Scene.h"
#include "engine/tween/FadeTweens.h"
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
  // An earlier Show may have left the alpha at 1, so without this reset the layer would appear at
  // once.
  img->color = _color;
  engine::Tweens(scene()).Play(engine::FadeTo(*img, img->color, 1.0f, timeAnimate));
}

void DimedFader::Hide() { gameObject().SetActive(false); }

}  // namespace game
