// A value in a range, shown by a fill that grows from the left: the ink gauge.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiControl.h"

namespace engine {

class RectTransform;

/// The value always lies in [minValue, maxValue]: every setter clamps it, and the range is never inverted (a
/// new maximum below the minimum lowers the minimum with it, and the reverse). Values that are not finite are
/// ignored; an authored range whose maximum is below its minimum becomes the empty range at the minimum.
/// While interactable, a press or drag on the slider sets the value from the pointer's position across its
/// rectangle (left end = minimum).
class Slider : public UiControl {
 public:
  /// Raised with the new value whenever it changes (a clamp caused by a new range included), after the fill
  /// moved.
  Event<float> onValueChanged;
  bool interactable = true;

  float value() const { return value_; }
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  /// Where the value lies in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;

  void SetValue(float v);
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetNormalizedValue(float t);

  /// The rectangle stretched to show the value: its anchors span from 0 to normalizedValue() across its
  /// parent (the vertical anchors are its own). May be unset; the value works the same.
  RectTransform* fillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* fill);

  void Describe(FieldVisitor& v) override;
  /// Clamps the authored value into the authored range (without raising onValueChanged) and places the fill.
  void OnCreate() override;
  void OnPointerDown(const UiPointer& p) override;
  void OnPointerDrag(const UiPointer& p) override;

 private:
  void Assign(float v, bool notify);
  void UpdateFill();
  void FollowPointer(Vec2 screen);

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  Ref<RectTransform> fillRect_;
};

}  // namespace engine
