// Base of the UI controls that take presses: buttons, sliders, the on-screen joystick.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiPointer.h"

namespace engine {

/// The UiSystem gives a press to the nearest active and enabled control at or above the topmost raycast
/// target under the pointer. That control then keeps the press (it receives the drags and the release
/// wherever the pointer goes) until the pointer lets go, the control is hidden, disabled or destroyed. A
/// control that was hidden when the last frame ended takes no press in this one: the finger came down before
/// it could be seen (a quick second tap on a button that another one just replaced). All calls come from
/// UiSystem::ProcessInput, on the main thread, before the frame's physics steps.
class UiControl : public Component {
 public:
  virtual void OnPointerDown(const UiPointer&) {}
  /// Each frame the press is held after the frame it began.
  virtual void OnPointerDrag(const UiPointer&) {}
  /// The press ended. `over`: the pointer was released over this same control. A press cut short (the control
  /// was hidden or disabled while held) ends with over = false.
  virtual void OnPointerUp(const UiPointer&, bool /*over*/) {}

 private:
  friend class UiSystem;
  // Written by the UiSystem's end-of-frame layout: hidden or disabled then, so not yet seen on the screen.
  bool hiddenAtFrameEnd_ = false;
};

}  // namespace engine
