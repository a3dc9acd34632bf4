// One authored view of the scene: where a camera would stand and look, computed from targets or fixed.
// The brain shows the live virtual camera through the real one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/camera/CameraState.h"
#include "engine/camera/TargetGroup.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class CameraRigSystem;

/// A view that is shown while it is enabled and its object active, and its priority is the highest among
/// such views (ties: the one enabled most recently). It moves nothing itself: it computes a CameraState that
/// the CameraBrain applies to the camera's object. Its pose comes from, in this order:
/// - a target group (Group): looks along its own object's forward at the group's weighted centre, from the
///   distance at which the group's bounding sphere fills FramingSize of the narrower screen side, kept
///   within MinDistance..MaxDistance (FollowOffset is not used);
/// - otherwise a follow target: stands at the target's position plus FollowOffset, the offset taken in
///   world axes (Binding World) or in the target's own axes (Binding Target);
/// - otherwise its own object's world position.
/// It faces the LookAt target when there is one (and no group), else along its own object's rotation.
/// A target that was set and has since been destroyed (or a group with no live member) leaves the view
/// where it last was instead of jumping to the fixed pose.
///
/// Damping (seconds, 0 = rigid) smooths position and rotation on game time: after `damping` seconds a
/// remaining gap has shrunk to about 37% (1/e). A view that was not updated on the previous frame starts
/// again exactly on its desired pose.
///
/// Setters throw std::invalid_argument for negative damping, a field of view outside 0..180, a framing size
/// outside 0..1 or distances that are negative or out of order; authored values are checked on load.
/// Authored fields, as the setters: Priority, Follow, LookAt, Group, Binding ("World" or "Target"),
/// FollowOffset, PositionDamping, RotationDamping, FieldOfView, MinDistance, MaxDistance, FramingSize,
/// BlendInTime.
class VirtualCamera : public Component {
 public:
  enum class Binding { World, Target };
  static constexpr std::array<std::string_view, 2> BindingNames{"World", "Target"};

  int priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  /// Enables or disables the view. Hides Component::SetEnabled so that the moment of enabling is known
  /// exactly; enabling through the base class, or activating the object, still counts, as of the brain's next
  /// update (when several are seen at once, in creation order).
  void SetEnabled(bool on);

  GameObject* follow() const { return follow_.Get(); }
  void SetFollow(GameObject* target) { follow_.Reset(target); }
  GameObject* lookAt() const { return lookAt_.Get(); }
  void SetLookAt(GameObject* target) { lookAt_.Reset(target); }
  TargetGroup* group() const { return group_.Get(); }
  void SetGroup(TargetGroup* group) { group_.Reset(group); }

  Binding binding() const { return binding_; }
  void SetBinding(Binding b) { binding_ = b; }
  Vec3 followOffset() const { return followOffset_; }
  void SetFollowOffset(Vec3 offset) { followOffset_ = offset; }

  float positionDamping() const { return positionDamping_; }
  float rotationDamping() const { return rotationDamping_; }
  void SetDamping(float positionSeconds, float rotationSeconds);

  /// Vertical field of view in degrees that the camera takes while this view is shown.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);

  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }
  void SetDistanceLimits(float minDistance, float maxDistance);
  /// Share of the narrower screen side (0..1] that the group's bounding sphere should fill.
  float framingSize() const { return framingSize_; }
  void SetFramingSize(float share);

  /// Seconds the brain takes to blend into this view; negative uses the brain's default.
  float blendInTime() const { return blendInTime_; }
  void SetBlendInTime(float seconds) { blendInTime_ = seconds; }

  /// Distance at which a sphere of `radius` fills `framingSize` of the narrower side of a screen with this
  /// vertical field of view and aspect (width / height). 0 for radius 0.
  static float FitDistance(float radius, float fieldOfViewDegrees, float aspect, float framingSize);
  /// FitDistance for this view's lens and the main camera's aspect, clamped to MinDistance..MaxDistance.
  float FramingDistance(float radius) const;

  /// Where the view wants the camera now, without damping.
  CameraState DesiredState() const;
  /// Advances the view by `dt` seconds of game time, with damping, and returns the new state. Called by the
  /// brain once per frame while the view is shown or blended from; a second call in the same frame returns
  /// the state unchanged.
  const CameraState& UpdateState(float dt);
  /// The last state UpdateState produced (the desired state before the first update).
  CameraState State() const;

  /// Increases each time the view becomes eligible to be shown; the brain breaks priority ties with it.
  std::uint64_t activationOrder() const { return activation_; }

  void Describe(FieldVisitor& v) override;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class CameraRigSystem;
  float Aspect() const;

  int priority_ = 10;
  Ref<GameObject> follow_;
  Ref<GameObject> lookAt_;
  Ref<TargetGroup> group_;
  Binding binding_ = Binding::World;
  Vec3 followOffset_{0, 0, -10};
  float positionDamping_ = 0.0f;
  float rotationDamping_ = 0.0f;
  float fieldOfView_ = 60.0f;
  float minDistance_ = 2.0f;
  float maxDistance_ = 100.0f;
  float framingSize_ = 0.8f;
  float blendInTime_ = -1.0f;

  CameraState state_;
  bool hasState_ = false;
  std::int64_t lastUpdateFrame_ = -2;
  // Kept by CameraRigSystem: the order of becoming eligible, and what its last look at the view saw.
  std::uint64_t activation_ = 0;
  bool wasEligible_ = false;
  bool stampedSinceRefresh_ = false;
};

}  // namespace engine
