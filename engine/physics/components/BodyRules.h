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
// Heavier bodies overflow the solver's impulses against the light ones they touch (a 1e30 enemy stopped the
// physics world in the fight); the game's are 0.25 to 2.
inline constexpr float MaxMass = 1e6f;
inline constexpr auto Mass = [](float m) { return IsPositive(m) && m <= MaxMass; };
inline constexpr std::string_view MustBeAMass = "must be a positive number of at most 1000000";

}  // namespace engine::physics_rules
