// Blend weights. The camera layer keeps its own two curves rather than linking the tween layer for them:
// each is one line, and the camera then depends on the core alone.
#include "engine/camera/BlendCurve.h"

#include "engine/core/Math.h"

namespace engine {

float BlendWeight(BlendCurve curve, float t) {
  t = Clamp01(t);
  switch (curve) {
    case BlendCurve::Cut:
      return 1.0f;
    case BlendCurve::Linear:
      return t;
    case BlendCurve::EaseInOut:
      return t * t * (3.0f - 2.0f * t);  // smoothstep: still at both ends
  }
  return t;
}

}  // namespace engine
