/*
 * Keeps a value inside a range and mirrors it in the fill's anchors. Setters and pointer input end
 * in Assign, which clamps, stores, moves the fill and only then raises the event. The range
 * setters settle both ends before calling it, because std::clamp needs a minimum no greater than
 * the maximum.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::normalizedValue() const {
  float range = maxValue_ - minValue_;
  return range > 0 ? (value_ - minValue_) / range : 0.0f;
}

void Slider::Assign(float v, bool notify) {
  float clamped = std::clamp(v, minValue_, maxValue_);
  bool changed = clamped != value_;
  value_ = clamped;
  // Runs even when the value is unchanged, since a new range moves the fraction: 5 is half of
  // 0..10 but a quarter of 0..20.
  UpdateFill();
  if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::SetValue(float v) {
  if (std::isfinite(v)) Assign(v, true);
}

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  minValue_ = v;
  maxValue_ = std::max(maxValue_, v);
  Assign(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  maxValue_ = v;
  minValue_ = std::min(minValue_, v);
  Assign(value_, true);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isfinite(t)) Assign(Lerp(minValue_, maxValue_, Clamp01(t)), true);
}

void Slider::SetFillRect(RectTransform* fill) {
  fillRect_.Reset(fill);
  UpdateFill();
}

void Slider::UpdateFill() {
  RectTransform* fill = fillRect_.Get();
  if (!fill) return;
  fill->SetAnchors({0, fill->anchorMin().y}, {normalizedValue(), fill->anchorMax().y});
}

void Slider::FollowPointer(Vec2 screen) {
  if (!interactable) return;
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  // A drag past either end gives a fraction outside 0..1, which SetNormalizedValue clamps to that
  // end.
  SetNormalizedValue(rt->ComputeScreenRect().ToFraction(screen).x);
}

void Slider::OnPointerDown(const UiPointer& p) { FollowPointer(p.position); }
void Slider::OnPointerDrag(const UiPointer& p) { FollowPointer(p.position); }

void Slider::Describe(FieldVisitor& v) {
  v.Field("minValue", minValue_);
  v.Field("maxValue", maxValue_);
  v.Field("value", value_);
  v.Field("interactable", interactable);
  v.Field("fillRect", fillRect_);
}

void Slider::OnCreate() {
  // The minimum is made finite first because the next two lines may copy it into the maximum.
  if (!std::isfinite(minValue_)) minValue_ = 0;
  if (!std::isfinite(maxValue_)) maxValue_ = minValue_;
  if (maxValue_ < minValue_) maxValue_ = minValue_;
  Assign(std::isfinite(value_) ? value_ : minValue_, false);
}

}  // namespace engine
