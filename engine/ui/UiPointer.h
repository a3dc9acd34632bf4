// What a control is told about the press it is handling.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Screen pixels, origin at the bottom left, y up.
struct UiPointer {
  /// Where the pointer is now.
  Vec2 position{};
  /// Where the press began.
  Vec2 pressPosition{};
};

}  // namespace engine
