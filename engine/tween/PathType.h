// The shape drawn through a path tween's waypoints.
#pragma once

#include <cstdint>

namespace engine {

/// Linear: straight segments between the points. CatmullRom: a smooth curve through every point.
enum class PathType : std::uint8_t { Linear, CatmullRom };

}  // namespace engine
