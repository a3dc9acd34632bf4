// Finds contact begins and ends by comparing the touching pairs of one step with those of the step before.
// Private to engine/physics; knows nothing of Bullet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/ContactEvent.h"

namespace engine {

/// One pair of bodies that touch after a step. `a` has the smaller packed id.
struct TouchingPair {
  BodyId a;
  BodyId b;
  std::uint64_t userA = 0;
  std::uint64_t userB = 0;
  Vec3 point;
  Vec3 normal;      // from b towards a
  float depth = 0;  // distance of the deepest point, <= 0
  bool trigger = false;
};

/// Owned by PhysicsWorld. Holds the pairs of the last step, so a pair that vanishes (its body destroyed or
/// disabled) still yields its end event, from the copy kept here rather than from the body.
class ContactTracker {
 public:
  /// The list to fill with this step's pairs, in any order, possibly with one pair several times.
  std::vector<TouchingPair>& Current() { return current_; }
  /// Sorts and merges this step's pairs, appends the begins and ends to `events` (relativeSpeed left at 0),
  /// and makes this step the one to compare the next against. A pair whose trigger-ness changed ends and
  /// begins again.
  void Finish(std::vector<ContactEvent>& events);
  void Clear();

 private:
  std::vector<TouchingPair> current_;
  std::vector<TouchingPair> previous_;
};

}  // namespace engine
