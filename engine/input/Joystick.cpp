/*
 * Turns pointer events or a scripted direction into one stored direction, from which the handle's
 * position and both images' alpha are derived. Presses and drags go through Follow, while
 * SetDirection and Release write the value directly. These paths meet in PlaceHandle, which also
 * calls ShowHeld, so the state has to be updated before it runs.
 */
#include "engine/input/Joystick.h"

#include <algorithm>

#include "engine/core/AuthoredCheck.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace engine {

namespace {

Vec2 ClampToUnitCircle(Vec2 v) {
  float len = v.Length();
  return len > 1 ? v / len : v;
}

// NaN would pass straight through std::clamp, and infinities give 0 here instead of an end of the
// range.
float ClampAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

}  // namespace

float Joystick::Radius() const {
  if (radius > 0) return radius;
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return 0;
  return std::max(0.0f, std::min(rt->size().x, rt->size().y) * 0.5f);
}

void Joystick::Follow(Vec2 screen) {
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  // Through the rectangle's own frame, so the canvas scale and the joystick's scale and turn are undone.
  Vec2 f = rt->ComputeScreenRect().ToFraction(screen);
  // On a 200-wide background, a fraction of 0.75 gives an offset of 50; with radius 100 that is a
  // direction of 0.5.
  Vec2 offset{(f.x - 0.5f) * rt->size().x, (f.y - 0.5f) * rt->size().y};
  float r = Radius();
  direction_ = r > 0 ? ClampToUnitCircle(offset / r) : Vec2{};
  PlaceHandle();
}

void Joystick::PlaceHandle() {
  // Clamped again because SetDirection can store (1, 1), whose length is about 1.41.
  if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition(ClampToUnitCircle(direction_) * Radius());
  ShowHeld();
}

void Joystick::ShowHeld() {
  UiImage* back = gameObject().GetComponent<UiImage>();
  UiImage* knob = handle_ ? handle_->gameObject().GetComponent<UiImage>() : nullptr;
  if (!back || !knob) return;
  // Read before the first write below; rereading later would compound the dimming, 0.5 becoming
  // 0.25.
  if (!alphasRead_) {
    backAlpha_ = back->color.a;
    handleAlpha_ = knob->color.a;
    alphasRead_ = true;
  }
  float share = pressed_ || direction_ != Vec2{} ? 1.0f : idleAlpha;
  back->color.a = backAlpha_ * share;
  knob->color.a = handleAlpha_ * share;
}

void Joystick::OnCreate() { ShowHeld(); }

void Joystick::SetHandle(RectTransform* handle) {
  handle_.Reset(handle);
  PlaceHandle();
}

void Joystick::Release() {
  pressed_ = false;
  direction_ = {};
  PlaceHandle();
}

void Joystick::SetDirection(Vec2 direction) {
  direction_ = {ClampAxis(direction.x), ClampAxis(direction.y)};
  PlaceHandle();
}

void Joystick::OnPointerDown(const UiPointer& p) {
  pressed_ = true;
  Follow(p.position);
}

void Joystick::OnPointerDrag(const UiPointer& p) {
  pressed_ = true;
  Follow(p.position);
}

void Joystick::OnPointerUp(const UiPointer&, bool) { Release(); }

void Joystick::Describe(FieldVisitor& v) {
  v.Field("handle", handle_);
  v.Field("radius", radius);
  RuledField(
      v, "idleAlpha", idleAlpha, [](float a) { return a >= 0 && a <= 1; }, "must lie in 0..1");
}

}  // namespace engine
