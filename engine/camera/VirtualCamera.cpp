// Pose of a virtual camera: group framing, follow offset, look-at, damping.
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/AuthoredCheck.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Works out where a virtual camera wants to be and eases its stored state towards that. In
// DesiredState a group, when set, decides both position and rotation; otherwise follow and look-at
// decide one each, with the object's own transform standing in for whichever was not set.
// UpdateState advances the stored state at most once per scene frame, so callers in the same frame
// share one result, while State reads without advancing. Creation, destruction and enabling are
// reported to the rig, which chooses the live view.
bool ValidDamping(float s) { return s >= 0.0f && std::isfinite(s); }
bool ValidDistances(float lo, float hi) { return lo >= 0.0f && hi >= lo && std::isfinite(hi); }
bool ValidFraming(float share) { return share > 0.0f && share <= 1.0f; }

/// Share of a gap closed in `dt` by exponential smoothing with time constant `damping`.
float Approach(float damping, float dt) {
  // Tested before dt, so zero damping snaps to the goal even on a frame with no game time.
  if (damping <= 0.0f) return 1.0f;
  if (dt <= 0.0f) return 0.0f;
  // With damping 0.5 and dt 0.1 this closes about 18% of the gap; two steps of 0.05 close the same
  // share, so easing to a still goal does not depend on frame rate.
  return 1.0f - std::exp(-dt / damping);
}

}  // namespace

void VirtualCamera::SetEnabled(bool on) {
  // Only a change from off to on counts; enabling an enabled camera must not move it ahead of
  // others of equal priority.
  if (on && !enabled()) {
    if (auto* rig = scene().GetService<CameraRigSystem>()) rig->Stamp(*this);
  }
  Component::SetEnabled(on);
}

void VirtualCamera::SetDamping(float positionSeconds, float rotationSeconds) {
  // Both values are checked before either is stored, so a throw leaves the old pair intact.
  if (!ValidDamping(positionSeconds) || !ValidDamping(rotationSeconds))
    throw std::invalid_argument("VirtualCamera damping must be finite and not negative");
  positionDamping_ = positionSeconds;
  rotationDamping_ = rotationSeconds;
}

void VirtualCamera::SetFieldOfView(float degrees) {
  if (!Camera::ValidFieldOfView(degrees))
    throw std::invalid_argument("VirtualCamera field of view must lie between 0 and 180 degrees");
  fieldOfView_ = degrees;
}

void VirtualCamera::SetDistanceLimits(float minDistance, float maxDistance) {
  if (!ValidDistances(minDistance, maxDistance))
    throw std::invalid_argument("VirtualCamera distances must satisfy 0 <= min <= max");
  minDistance_ = minDistance;
  maxDistance_ = maxDistance;
}

void VirtualCamera::SetFramingSize(float share) {
  if (!ValidFraming(share)) throw std::invalid_argument("VirtualCamera framing size must lie in (0, 1]");
  framingSize_ = share;
}

float VirtualCamera::FitDistance(float radius, float fieldOfViewDegrees, float aspect, float framingSize) {
  if (radius <= 0.0f) return 0.0f;
  float tanV = std::tan(fieldOfViewDegrees * Deg2Rad * 0.5f);
  // The narrower side decides: on a portrait screen that is the width.
  float tanNarrow = std::min(tanV, tanV * aspect);
  // Half-angle that the sphere may take up, then the distance at which a sphere subtends exactly that.
  float half = std::atan(framingSize * tanNarrow);
  // Sine, not tangent, because the edge of the view touches the sphere's side rather than its
  // middle. Radius 1, 60 degrees, aspect 0.5625 and framing 1 give a narrow tangent of 0.325 and a
  // distance of about 3.24; dividing by the tangent would give 3.08 and cut the sphere off.
  return radius / std::sin(half);
}

float VirtualCamera::Aspect() const {
  if (const Camera* main = scene().GetService<Camera>()) return main->aspect();
  return Camera::DefaultScreenSize.x / Camera::DefaultScreenSize.y;
}

float VirtualCamera::FramingDistance(float radius) const {
  // The limits win over the framing, and a zero radius ends at the minimum distance. The clamp
  // needs min <= max, which SetDistanceLimits and Describe enforce.
  return std::clamp(FitDistance(radius, fieldOfView_, Aspect(), framingSize_), minDistance_, maxDistance_);
}

CameraState VirtualCamera::DesiredState() const {
  const Transform& own = transform();
  // Starting from the last state is what lets a lost target leave its part of the pose unchanged
  // below.
  CameraState s = hasState_ ? state_ : CameraState{own.position(), own.rotation(), fieldOfView_};
  s.fieldOfView = fieldOfView_;

  // A group that was set but has no live members holds the last pose; follow and look-at are not
  // consulted.
  if (group_.WasSet()) {
    const TargetGroup* g = group_.Get();
    if (g && g->HasLiveMembers()) {
      s.rotation = own.rotation();
      s.position = g->Center() - (s.rotation * Vec3::Forward()) * FramingDistance(g->BoundingRadius());
    }
    return s;
  }

  // Three cases: never set uses the own position, a live target is followed, and a target that is
  // gone matches neither branch and keeps the last position.
  if (!follow_.WasSet())
    s.position = own.position();
  else if (const GameObject* f = follow_.Get()) {
    const Transform& ft = f->transform();
    s.position =
        ft.position() + (binding_ == Binding::Target ? ft.rotation() * followOffset_ : followOffset_);
  }

  if (!lookAt_.WasSet())
    s.rotation = own.rotation();
  else if (const GameObject* l = lookAt_.Get()) {
    // Aims from the wanted position, not the damped one, so the follow step must come first.
    Vec3 toTarget = l->transform().position() - s.position;
    // Standing on the target gives no direction to look in: keep the last one.
    if (toTarget.SqrLength() > 1e-10f) s.rotation = LookRotation(toTarget, Vec3::Up());
  }
  return s;
}

const CameraState& VirtualCamera::UpdateState(float dt) {
  const std::int64_t frame = scene().time().frame;
  if (hasState_ && frame == lastUpdateFrame_) return state_;
  CameraState want = DesiredState();
  // Easing applies only across consecutive frames: updated at frame 10, the camera eases at 11 but
  // snaps at 12 if 11 was skipped, rather than gliding in from a stale pose.
  if (!hasState_ || frame != lastUpdateFrame_ + 1) {
    state_ = want;
  } else {
    state_.position = Lerp(state_.position, want.position, Approach(positionDamping_, dt));
    state_.rotation = Slerp(state_.rotation, want.rotation, Approach(rotationDamping_, dt));
    state_.fieldOfView = want.fieldOfView;
  }
  hasState_ = true;
  lastUpdateFrame_ = frame;
  return state_;
}

CameraState VirtualCamera::State() const { return hasState_ ? state_ : DesiredState(); }

void VirtualCamera::Describe(FieldVisitor& v) {
  v.Field("Priority", priority_);
  v.Field("Follow", follow_);
  v.Field("LookAt", lookAt_);
  v.Field("Group", group_);
  v.Field("Binding", binding_, BindingNames);
  v.Field("FollowOffset", followOffset_);

  float posDamp = positionDamping_, rotDamp = rotationDamping_;
  v.Field("PositionDamping", positionDamping_);
  if (!CheckAuthored(v, ValidDamping(positionDamping_), {"PositionDamping"}, "must not be negative"))
    positionDamping_ = posDamp;
  v.Field("RotationDamping", rotationDamping_);
  if (!CheckAuthored(v, ValidDamping(rotationDamping_), {"RotationDamping"}, "must not be negative"))
    rotationDamping_ = rotDamp;

  float fov = fieldOfView_;
  v.Field("FieldOfView", fieldOfView_);
  if (!CheckAuthored(v, Camera::ValidFieldOfView(fieldOfView_), {"FieldOfView"},
                     "must lie between 0 and 180 degrees"))
    fieldOfView_ = fov;

  float lo = minDistance_, hi = maxDistance_;
  v.Field("MinDistance", minDistance_);
  v.Field("MaxDistance", maxDistance_);
  bool minOk = minDistance_ >= 0.0f;
  // Both fields are visited before the check, since the rule spans the pair, and a failed live
  // edit restores both.
  if (!CheckAuthored(v, ValidDistances(minDistance_, maxDistance_),
                     {minOk ? "MaxDistance" : "MinDistance", minOk ? "MinDistance" : "MaxDistance"},
                     "breaks the rule 0 <= MinDistance <= MaxDistance")) {
    minDistance_ = lo;
    maxDistance_ = hi;
  }

  float framing = framingSize_;
  v.Field("FramingSize", framingSize_);
  if (!CheckAuthored(v, ValidFraming(framingSize_), {"FramingSize"}, "must lie in (0, 1]"))
    framingSize_ = framing;

  // Not range-checked: CameraBrain reads a negative value as a request for its own default blend
  // time.
  v.Field("BlendInTime", blendInTime_);
}

void VirtualCamera::OnCreate() { CameraRigSystem::Of(scene()).Add(*this); }

void VirtualCamera::OnDestroy() {
  // Looks the rig up instead of calling Of, which would add a new one to the scene during
  // destruction.
  if (auto* rig = scene().GetService<CameraRigSystem>()) rig->Remove(*this);
}

}  // namespace engine
