// A pressable control that raises a click event.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/UiControl.h"

namespace engine {

/// Clicks when a press that began on it is released over it, as on a touch screen (a finger that slides off
/// before lifting cancels). The picture that catches the press is the UiImage on its object or a child.
class Button : public UiControl {
 public:
  /// Raised by Click. Subscribers are the owners of the handlers; the button keeps no other reference.
  Event<> onClick;
  /// False: the button still catches presses (it is on screen) but never clicks.
  bool interactable = true;

  /// Raises onClick, but only if the button is enabled, interactable and its object active in the hierarchy:
  /// a click on a hidden button does nothing. Returns whether it raised. The headless script's "click" calls
  /// this.
  bool Click();

  void OnPointerUp(const UiPointer&, bool over) override;
  void Describe(FieldVisitor& v) override;
};

}  // namespace engine
