/*
 * Computes the canvas scale as a weighted geometric mean of the width and height ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Fields.h"

namespace engine {

namespace {
bool Usable(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

float CanvasScaler::ScaleFactor(Vec2 screen) const {
  Vec2 ref = referenceResolution;
  if (!Usable(ref.x) || !Usable(ref.y) || !Usable(screen.x) || !Usable(screen.y)) return 1.0f;
  float match = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.0f;
  float logWidth = std::log2(screen.x / ref.x);
  float logHeight = std::log2(screen.y / ref.y);
  // For reference 540x960, screen 2160x1920 and match 0.5, the logarithms are 2 and 1, the blend
  // 1.5, the factor about 2.83.
  return std::exp2(Lerp(logWidth, logHeight, match));
}

void CanvasScaler::Describe(FieldVisitor& v) {
  v.Field("referenceResolution", referenceResolution);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine
