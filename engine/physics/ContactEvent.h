// A change in which bodies touch, found by comparing one physics step with the one before.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"

namespace engine {

enum class ContactKind { TriggerBegin, TriggerEnd, CollisionBegin, CollisionEnd };

/// One begin or end of a touching pair. A pair is a trigger pair when either body is a trigger. `a` is the
/// body with the smaller packed id. `normal` points from b towards a; `point` is the deepest point of the
/// pair (for an end event, where they last touched). `relativeSpeed` is the speed of a relative to b at that
/// point. The ids of an end event may already be stale (the body was destroyed); the user data is the value
/// the body had.
struct ContactEvent {
  ContactKind kind = ContactKind::CollisionBegin;
  BodyId a;
  BodyId b;
  std::uint64_t userA = 0;
  std::uint64_t userB = 0;
  Vec3 point;
  Vec3 normal;
  float relativeSpeed = 0.0f;
};

}  // namespace engine
