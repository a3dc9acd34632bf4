// How the brain moves from one virtual camera's view to the next.
#pragma once

#include <array>
#include <string_view>

namespace engine {

/// The shape of a blend over its duration. Cut ignores the duration and switches at once.
enum class BlendCurve { Cut, Linear, EaseInOut };

/// Authored names, in value order.
inline constexpr std::array<std::string_view, 3> BlendCurveNames{"Cut", "Linear", "EaseInOut"};

/// Blend weight of the new view for linear progress `t` in 0..1 (clamped). Cut gives 1 for any t.
float BlendWeight(BlendCurve curve, float t);

}  // namespace engine
