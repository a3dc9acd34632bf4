// Interpolation of camera states for blends.
#include "engine/camera/CameraState.h"

namespace engine {

CameraState Interpolate(const CameraState& from, const CameraState& to, float t) {
  return {Lerp(from.position, to.position, t), Slerp(from.rotation, to.rotation, t),
          Lerp(from.fieldOfView, to.fieldOfView, t)};
}

}  // namespace engine
