/*
 * Turns a release over the control into a click event, with one guard covering both pointer input
 * and direct calls.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

bool Button::Click() {
  if (!IsAlive() || !IsActiveAndEnabled() || !interactable) return false;
  onClick.Raise();
  return true;
}

void Button::OnPointerUp(const UiPointer&, bool over) {
  if (over) Click();
}

void Button::Describe(FieldVisitor& v) { v.Field("interactable", interactable); }

}  // namespace engine
