// Weighted objects that a virtual camera frames as one: their weighted centre and a sphere around them.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

/// The group keeps its members as checked references: a destroyed member stays listed (until removed) but
/// counts for nothing, so the view never jumps to a dangling position. Members with weight 0 are listed
/// but ignored as well. The group does no per-frame work; the camera asks for Center and BoundingRadius.
///
/// Authored as {"type": "TargetGroup", "Members": {"0": {"Target": "@Car", "Weight": 1, "Radius": 0.5}}}:
/// members keyed by their index from 0 without gaps. Weight and radius must not be negative.
class TargetGroup : public Component {
 public:
  struct Member {
    Ref<GameObject> target;
    float weight = 1.0f;
    /// Radius of the sphere around the target's position that must stay in view.
    float radius = 0.0f;
  };

  /// Adds `target` with a weight and a radius; if it is already a member, gives it these values instead.
  /// A null target does nothing. Throws std::invalid_argument for a negative or non-finite weight or radius.
  void AddMember(GameObject* target, float weight, float radius);
  /// Removes the member for this object, live or destroyed (references compare by identity); no-op if absent.
  void RemoveMember(const Ref<GameObject>& target);
  /// The member for this object, or nullptr. The pointer is valid until the next AddMember or RemoveMember.
  Member* FindMember(const Ref<GameObject>& target);
  std::span<const Member> members() const { return members_; }

  /// True when some member is alive and has a positive weight: only then do Center and BoundingRadius
  /// describe the members.
  bool HasLiveMembers() const;
  /// Weighted mean of the live members' world positions. With no live member: the group object's own
  /// position.
  Vec3 Center() const;
  /// Radius of the sphere about Center() that holds every live member's own sphere (position and radius).
  /// 0 with no live member.
  float BoundingRadius() const;

  void Describe(FieldVisitor& v) override;

 private:
  void DescribeMember(FieldVisitor& v, size_t index);
  std::vector<Member> members_;
};

}  // namespace engine
