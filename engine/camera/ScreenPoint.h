// A world point as the camera sees it: where on the screen, and how far in front.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Returned by Camera::WorldToScreenPoint.
struct ScreenPoint {
  /// Screen pixels, origin at the bottom left, y up. Only meaningful when `inFront`: a point behind the
  /// camera gives the pixel of its mirror image through the camera.
  Vec2 pixels;
  /// Distance in front of the camera along its forward axis, in world units (negative behind it).
  float depth = 0;
  /// False for points on or behind the camera plane, which do not appear on the screen.
  bool inFront = false;
};

}  // namespace engine
