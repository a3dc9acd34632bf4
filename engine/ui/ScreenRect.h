// A UI object's rectangle on the screen, in the form the renderer's screen quads take.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Pixels with the origin at the bottom left, y up. (x, y) is the lower-left corner before rotation; the
/// rectangle turns by `rotationDeg` counter-clockwise about its pivot, a fraction of its size ((0.5, 0.5) is
/// the centre).
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  float rotationDeg = 0;
  Vec2 pivot{0.5f, 0.5f};

  /// The point the rectangle turns about, in screen pixels.
  Vec2 PivotPoint() const { return {x + pivot.x * w, y + pivot.y * h}; }
  /// The centre, after rotation.
  Vec2 Center() const;
  /// `screen` in the rectangle's own frame as fractions of its size: (0, 0) is the lower-left corner and (1,
  /// 1) the upper right, rotation undone. An axis of zero length gives 0.5 on that axis.
  Vec2 ToFraction(Vec2 screen) const;
  /// Inside or on the edge. A rectangle of zero width or height (a popup scaled to nothing) contains no
  /// point.
  bool Contains(Vec2 screen) const;
};

}  // namespace engine
