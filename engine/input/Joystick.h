// The on-screen joystick: a background rectangle with a handle that follows the finger within a radius.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiControl.h"

namespace engine {

class RectTransform;

/// A fixed joystick on a canvas: the object carries a RectTransform and a UiImage (the background, which
/// catches the press); the handle is a child whose anchors and pivot are at the centre. While a press that
/// began on the joystick is held, Direction() is the pointer's offset from the background's centre divided by
/// the radius, clamped to the unit circle, and the handle shows that offset. On release it returns to zero.
///
/// While it is not held (no press on it, and a direction of zero) its background and handle images show at
/// `idleAlpha` times their authored alpha, so that a pad at rest hides little of the game beneath it.
class Joystick : public UiControl {
 public:
  /// The authored handle travel; 0 or less means "from the background's size" (see Radius).
  float radius = 0;
  /// How much of the images' authored alpha shows while the joystick is at rest, 0..1 (1: no change).
  float idleAlpha = 1;

  /// Right and up are positive; each component in -1..1. Zero at rest. Read by the game in its physics steps.
  Vec2 Direction() const { return direction_; }
  float Horizontal() const { return direction_.x; }
  float Vertical() const { return direction_.y; }
  /// A press is holding the joystick.
  bool IsPressed() const { return pressed_; }

  /// Game: releases the joystick without a pointer event: the direction and the handle return to zero. A
  /// press still held on it moves it again with its next drag.
  void Release();
  /// The headless script: sets the direction as given, each component clamped to -1..1 (a value that is not
  /// finite counts as 0), and moves the handle to match (within the radius). It holds until the next press,
  /// release or SetDirection.
  void SetDirection(Vec2 direction);

  /// The handle's travel in the joystick's own canvas units: `radius` when positive, otherwise half the
  /// shorter side of the background.
  float Radius() const;
  RectTransform* handle() const { return handle_.Get(); }
  void SetHandle(RectTransform* handle);

  void OnPointerDown(const UiPointer& p) override;
  void OnPointerDrag(const UiPointer& p) override;
  void OnPointerUp(const UiPointer& p, bool over) override;
  void Describe(FieldVisitor& v) override;
  void OnCreate() override;

 private:
  void Follow(Vec2 screen);
  void PlaceHandle();
  /// Shows the images at their resting or their held alpha.
  void ShowHeld();

  Ref<RectTransform> handle_;
  // The images' authored alphas, read once both are there.
  bool alphasRead_ = false;
  float backAlpha_ = 1, handleAlpha_ = 1;
  Vec2 direction_{};
  bool pressed_ = false;
};

}  // namespace engine
