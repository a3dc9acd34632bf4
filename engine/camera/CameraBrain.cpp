// The choice of the shown view and the blend between views.
#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/AuthoredCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
bool ValidBlendTime(float s) { return s >= 0.0f && std::isfinite(s); }
}  // namespace

void CameraBrain::SetDefaultBlendTime(float seconds) {
  if (!ValidBlendTime(seconds))
    throw std::invalid_argument("CameraBrain default blend time must not be negative");
  defaultBlendTime_ = seconds;
}

float CameraBrain::blendWeight() const {
  return blending_ ? BlendWeight(blendCurve_, float(blendElapsed_ / blendDuration_)) : 1.0f;
}

void CameraBrain::UpdateCamera(float dt) {
  VirtualCamera* next = CameraRigSystem::Of(scene()).PickLive();
  if (!next) {
    // Nothing to show: leave the object alone, and cut to whatever goes live next.
    live_.Reset();
    from_.Reset();
    blending_ = false;
    return;
  }

  VirtualCamera* current = live_.Get();
  if (next != current) {
    float duration = next->blendInTime() >= 0.0f ? next->blendInTime() : defaultBlendTime_;
    bool hadView = live_.WasSet();
    if (hadView && duration > 0.0f && blendCurve_ != BlendCurve::Cut) {
      // Mid-blend, or the old view gone or switched off: start from what is on screen now.
      if (!blending_ && current && current->IsActiveAndEnabled()) {
        from_.Reset(current);
      } else {
        from_.Reset();
        fromState_ = output_;
      }
      blending_ = true;
      blendElapsed_ = 0.0;
      blendDuration_ = duration;
    } else {
      from_.Reset();
      blending_ = false;
    }
    live_.Reset(next);
  }

  const CameraState& target = next->UpdateState(dt);
  if (!blending_) {
    Apply(target);
    return;
  }
  if (VirtualCamera* from = from_.Get(); from && from->IsActiveAndEnabled()) {
    fromState_ = from->UpdateState(dt);
  } else {
    from_.Reset();  // its last state stays in fromState_
  }
  blendElapsed_ += std::max(dt, 0.0f);
  // Frame times are floats: sixty frames of 1/60 s must end a one-second blend, not leave it a hair short.
  if (blendElapsed_ + 1e-6 >= blendDuration_) {
    blending_ = false;
    from_.Reset();
    Apply(target);
    return;
  }
  Apply(Interpolate(fromState_, target, BlendWeight(blendCurve_, float(blendElapsed_ / blendDuration_))));
}

void CameraBrain::Apply(const CameraState& state) {
  output_ = state;
  transform().SetPositionAndRotation(state.position, state.rotation);
  if (Camera* cam = gameObject().GetComponent<Camera>()) cam->SetFieldOfView(state.fieldOfView);
}

void CameraBrain::Describe(FieldVisitor& v) {
  float blend = defaultBlendTime_;
  v.Field("DefaultBlendTime", defaultBlendTime_);
  if (!CheckAuthored(v, ValidBlendTime(defaultBlendTime_), {"DefaultBlendTime"}, "must not be negative"))
    defaultBlendTime_ = blend;
  v.Field("BlendCurve", blendCurve_, BlendCurveNames);
}

void CameraBrain::OnCreate() { CameraRigSystem::Of(scene()).Add(*this); }

void CameraBrain::OnDestroy() {
  if (auto* rig = scene().GetService<CameraRigSystem>()) rig->Remove(*this);
}

}  // namespace engine
