// How a looping tween or sequence starts each loop after the first.
#pragma once

#include <cstdint>

namespace engine {

/// Restart: every loop runs from the start again. Yoyo: loops alternate direction (out, back, out...),
/// so one loop is one half of a pulse.
enum class LoopType : std::uint8_t { Restart, Yoyo };

}  // namespace engine
