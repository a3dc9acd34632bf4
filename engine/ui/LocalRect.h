// A rectangle in one UI object's own space: canvas units, measured from the object's transform origin.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Plain value. `min` is the lower-left corner relative to the owning object's origin (its pivot), y up.
struct LocalRect {
  Vec2 min{};
  Vec2 size{};

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool operator==(const LocalRect&) const = default;
};

}  // namespace engine
