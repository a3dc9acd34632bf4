// Checked reference to a playing sequence.
#pragma once

#include <cstdint>

namespace engine {

/// Names a sequence that a TweenManager plays, checked like TweenHandle; a separate type so that the two
/// cannot be mixed up. A default handle is never active.
struct SequenceHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool operator==(const SequenceHandle&) const = default;
};

}  // namespace engine
