// A coloured rectangle, optionally showing a picture: backgrounds, icons, button faces, gauge fills.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

/// Authored as "Image" (the C++ name leaves engine::Image to the renderer's pixel buffer). Drawn over its
/// object's rectangle (its RectTransform, or the parent's rectangle without one). `raycastTarget`: presses on
/// it are caught by the UI (and go to the nearest control at or above it) instead of passing to the game
/// underneath; an invisible image (alpha 0) still catches them.
class UiImage : public Component {
 public:
  /// A picture file relative to the assets folder (checked when a template loads); empty draws a plain
  /// rectangle of `color`.
  AssetPath picture;
  /// Tints the picture; alpha fades it.
  Color color{};
  bool raycastTarget = true;

  void Describe(FieldVisitor& v) override;
};

}  // namespace engine
