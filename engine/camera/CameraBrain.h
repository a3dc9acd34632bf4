// Shows the live virtual camera through the camera on its object, blending when the live view changes.
#pragma once

#include "engine/camera/BlendCurve.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;

/// Lies on the main camera's object. Once per frame, in CameraRigSystem's pass (after every OnFrame and the
/// frame's resumed waits; see CameraRigSystem), it picks the live view (enabled, object active, highest
/// priority, ties to the most recently enabled) and sets its own object's world position and rotation, and
/// the field of view of a Camera on the same object, to that view's state.
///
/// When the live view changes it blends over the new view's BlendInTime (or DefaultBlendTime when that is
/// negative) along BlendCurve, on game time, so a paused game holds the blend. The frame on which the change
/// is seen counts towards the blend. A blend time of 0, or the curve Cut, switches at once. The blend starts
/// from the old view while it is still eligible (it keeps moving with its targets), otherwise from the pose
/// shown at the change, so a change in the middle of a blend continues without a jump.
///
/// With no live view the brain leaves its object where it is (whoever placed it last), and the next view to
/// go live is cut to, since there is no view to blend from.
/// Authored fields: DefaultBlendTime (seconds, not negative), BlendCurve ("Cut", "Linear", "EaseInOut").
class CameraBrain : public Component {
 public:
  float defaultBlendTime() const { return defaultBlendTime_; }
  /// Throws std::invalid_argument for a negative or non-finite time.
  void SetDefaultBlendTime(float seconds);
  BlendCurve blendCurve() const { return blendCurve_; }
  void SetBlendCurve(BlendCurve curve) { blendCurve_ = curve; }

  /// The view shown (or being blended to); nullptr when none is live.
  VirtualCamera* liveCamera() const { return live_.Get(); }
  bool isBlending() const { return blending_; }
  /// Weight of the live view in the current blend (after the curve), 1 when not blending.
  float blendWeight() const;
  /// The state applied at the last update.
  const CameraState& output() const { return output_; }

  /// The per-frame work, with `dt` seconds of game time. Called by CameraRigSystem; call it directly only in
  /// a scene whose rig does not run (a tool, say).
  void UpdateCamera(float dt);

  void Describe(FieldVisitor& v) override;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Apply(const CameraState& state);

  float defaultBlendTime_ = 1.0f;
  BlendCurve blendCurve_ = BlendCurve::EaseInOut;

  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_;  // the old view while it keeps moving; unset when blending from a frozen pose
  CameraState fromState_;
  bool blending_ = false;
  double blendElapsed_ = 0.0;
  double blendDuration_ = 0.0;
  CameraState output_;
};

}  // namespace engine
