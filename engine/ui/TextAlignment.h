// How a label's lines sit across its rectangle.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// Horizontal placement; lines are always centred vertically in the rectangle.
enum class TextAlignment : std::uint8_t { Left, Center, Right };
/// Authored names, in value order.
inline constexpr std::string_view TextAlignmentNames[] = {"Left", "Center", "Right"};

}  // namespace engine
