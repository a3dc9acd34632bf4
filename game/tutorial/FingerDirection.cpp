/*
 * Pictures a press as a ring with a knob, driven by the raw pointer state once per frame. The
 * press, hold and release steps run in that order, so a press and release seen in one frame still
 * end with the ring hidden.
 */
#include "game/tutorial/FingerDirection.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"

namespace game {

void FingerDirection::Describe(engine::FieldVisitor& v) {
  v.Field("internalCircle", internalCircle);
  v.Field("externalCircle", externalCircle);
  // Kept so that a rejected value leaves the earlier limit in force.
  const float before = maxLengthFromCenter;
  v.Field("maxLengthFromCenter", maxLengthFromCenter);
  if (!engine::CheckAuthored(v, maxLengthFromCenter >= 0, {"maxLengthFromCenter"}, "must not be negative"))
    maxLengthFromCenter = before;
}

void FingerDirection::OnFrame() {
  if (!useFingerDirection) return;
  engine::UiImage* ring = externalCircle.Get();
  engine::UiImage* knob = internalCircle.Get();
  if (!ring || !knob) return;
  const engine::Input& input = scene().input();
  const engine::Vec2 pixels = input.PointerPosition();
  const engine::Vec3 pointer{pixels.x, pixels.y, 0};

  if (input.RawPointerWentDown()) {
    ring->gameObject().SetActive(true);
    ring->transform().SetPosition(pointer);
  }
  if (input.RawPointerHeld() || input.RawPointerWentDown()) {
    engine::Vec3 offset = pointer - ring->transform().position();
    const engine::Vec2 flat{offset.x, offset.y};
    const float length = flat.Length();
    // With a limit of 50, an offset of (60, 80) has length 100 and is scaled by 0.5 to (30, 40),
    // keeping its direction.
    if (length > maxLengthFromCenter) {
      const engine::Vec2 reach = flat * (maxLengthFromCenter / length);
      offset = {reach.x, reach.y, 0};
    }
    knob->transform().SetLocalPosition(offset);
  }
  if (input.RawPointerWentUp()) {
    ring->gameObject().SetActive(false);
    knob->transform().SetLocalPosition(engine::Vec3::Zero());
  }
}

}  // namespace game
