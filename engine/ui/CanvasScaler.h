// Scales a canvas so a layout made for one reference screen fits screens of other sizes and shapes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// On the Canvas object. The factor blends between matching the reference width and matching the reference
/// height; the blend is done on the logarithms of the two ratios, so a match of 0.5 on a screen twice as wide
/// and equally tall gives sqrt(2), the same distance (as a ratio) from either extreme.
class CanvasScaler : public Component {
 public:
  /// The screen the layout was made for, in pixels.
  Vec2 referenceResolution{540, 960};
  /// 0 matches the width, 1 the height; values outside 0..1 are taken as the nearer end.
  float matchWidthOrHeight = 0;

  /// Canvas units to pixels on a `screen`-sized drawable. A reference or screen side that is not positive and
  /// finite gives 1, so bad data shows an unscaled UI instead of nothing.
  float ScaleFactor(Vec2 screen) const;

  void Describe(FieldVisitor& v) override;
};

}  // namespace engine
