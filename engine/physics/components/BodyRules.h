// The physics world's own rules on authored body values, shared by the components' descriptions so a bad
// number is refused where the file and field are still known.
#pragma once

#include <cmath>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::physics_rules {

inline bool IsPositive(float x) { return std::isfinite(x) && x > 0; }
inline bool IsPositive(Vec3 x) { return IsPositive(x.x) && IsPositive(x.y) && IsPositive(x.z); }
inline constexpr auto Positive = [](auto x) { return IsPositive(x); };
inline constexpr auto NonNegative = [](float x) { return std::isfinite(x) && x >= 0; };
inline constexpr std::string_view MustBePositive = "must be a positive number";
inline constexpr std::string_view MustNotBeNegative = "must not be negative";

}  // namespace engine::physics_rules
