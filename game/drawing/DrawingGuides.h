// What the drawing view shows besides the strokes: the area that takes them and where the wheels will come.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/components/LineRenderer.h"

namespace game {

/// A scene component. While the player draws (from OnPreparePhase to OnPlaying), it shows over the current
/// level, from what every level already authors:
/// - the drawing surface (the level's "DrawingSurface", layer 6, with a BoxCollider): a faint panel with an
///   outline kept above the vehicle; the outline turns red while a held pointer is off the surface, where a
///   stroke stops;
/// - a ghost wheel at each wheel spot of every WheelMirrorInitializer (the pair's offsets from the
///   configuration), where a stroke must reach for a wheel to come on.
/// The guides live under the level (a rebuild clears them) and go when driving starts. Nothing of the drawing
/// itself (where spheres spawn, what ink costs) depends on them.
class DrawingGuides : public engine::Component {
 public:
  engine::Color panelColor{1, 1, 1, 0.16f};
  engine::Color outlineColor{0.15f, 0.35f, 0.85f, 0.9f};
  engine::Color offSurfaceColor{0.9f, 0.2f, 0.15f, 1};
  engine::Color ghostWheelColor{0.12f, 0.12f, 0.16f, 0.3f};
  float outlineWidth = 0.05f;

  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Show();
  void Hide();
  bool PointerOnSurface() const;

  engine::Ref<engine::GameObject> _guides;
  engine::Ref<engine::GameObject> _surface;
  engine::Ref<engine::LineRenderer> _outline;
};

}  // namespace game
