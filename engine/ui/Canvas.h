// The root of a screen UI: the screen's size and the scale from canvas units to pixels.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LocalRect.h"

namespace engine {

/// Sits on the root object of a UI tree. Owns its object's Transform: it keeps it at the origin, unturned,
/// scaled by the scale factor, so the world position of anything under it is its screen position in pixels
/// (origin at the bottom left). Its own rectangle is the whole screen in canvas units, with its pivot at the
/// lower-left corner. Canvases draw in ascending `sortOrder` (equal orders in creation order): a higher order
/// is on top. A Canvas below another one is ignored: its objects belong to the outer canvas.
class Canvas : public Component {
 public:
  int sortOrder = 0;

  /// The screen in pixels. Defaults to the 540x960 reference screen; a new canvas takes the UiSystem's size.
  Vec2 screenSize() const { return screenSize_; }
  /// Host (through UiSystem::SetScreenSize): the drawable size. Sizes below one pixel (a minimised window)
  /// and values that are not finite are ignored, so the layout never divides by zero.
  void SetScreenSize(Vec2 pixels);

  /// Canvas units to pixels: the CanvasScaler's factor on this object, or 1 without an enabled one.
  float ScaleFactor() const;
  /// Writes the Transform as described above and returns the canvas rectangle. Called by every layout.
  LocalRect Apply();

  void Describe(FieldVisitor& v) override;
  void OnCreate() override;

 private:
  Vec2 screenSize_{540, 960};
};

}  // namespace engine
