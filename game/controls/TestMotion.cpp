/*
 * Hands the tuning values to a field visitor and keeps the latest press position for PressPoint to
 * return.
 */
#include "game/controls/TestMotion.h"

#include "engine/core/Scene.h"

namespace game {

// The press point is left out because it is run-time state, zero until the first press.
void TestMotion::Describe(engine::FieldVisitor& v) {
  v.Field("rb", rb);
  v.Field("forceRb", forceRb);
  v.Field("sens", sens);
  v.Field("grv", grv);
  v.Field("forceVerticalRb", forceVerticalRb);
  v.Field("forceHorizontalRb", forceHorizontalRb);
  v.Field("velocityLimitXRb", velocityLimitXRb);
  v.Field("velocityLimitYRb", velocityLimitYRb);
  v.Field("velocityLimitZRb", velocityLimitZRb);
  v.Field("objectToMove", objectToMove);
  v.Field("forceTr", forceTr);
  v.Field("forceVerticalTr", forceVerticalTr);
  v.Field("forceHorizontalTr", forceHorizontalTr);
  v.Field("velocityLimitXTr", velocityLimitXTr);
  v.Field("velocityLimitYTr", velocityLimitYTr);
  v.Field("velocityLimitZTr", velocityLimitZTr);
}

// Stores the position only in the frame of the press, so it stays put during a drag.
void TestMotion::OnFrame() {
  const engine::Input& input = scene().input();
  if (input.PointerWentDown()) pressPoint = input.PointerPosition();
}

}  // namespace game
