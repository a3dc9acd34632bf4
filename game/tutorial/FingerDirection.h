// A touch marker: a ring where a press begins and a knob that follows the finger within a reach of it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiImage.h"

namespace game {

/// Each frame, while `useFingerDirection` is on: a press shows the ring (`externalCircle`) at the pointer;
/// while the press is held the knob (`internalCircle`, normally a child of the ring) sits at the pointer's
/// offset from the ring's centre, cut to `maxLengthFromCenter` in the screen plane; the release hides the
/// ring and recentres the knob. Positions are screen pixels, the ring's world space on a canvas. It reacts to
/// every press, also one that a UI control takes, since it pictures the finger itself. Both images belong to
/// the scene.
class FingerDirection : public engine::Component {
 public:
  engine::Ref<engine::UiImage> internalCircle;
  engine::Ref<engine::UiImage> externalCircle;
  /// Screen units; never negative (checked on load).
  float maxLengthFromCenter = 0;
  /// Switches the marker on; set by code, not authored.
  bool useFingerDirection = true;

  void Describe(engine::FieldVisitor& v) override;
  void OnFrame() override;
};

}  // namespace game
