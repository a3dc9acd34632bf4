// Checked reference to a playing tween.
#pragma once

#include <cstdint>

namespace engine {

/// Names a tween that a TweenManager plays. Holds no pointer: the manager checks the generation, so a
/// handle kept after its tween finished or was killed is simply stale and every call with it does nothing,
/// even when the slot has been reused. A default handle is never active.
struct TweenHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool operator==(const TweenHandle&) const = default;
};

}  // namespace engine
