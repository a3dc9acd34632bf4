// The standard easing curves: shape how a tween's value moves between its start and end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

/// Easing curve of a tween. The names are also the authored text form ("OutBack").
// clang-format off
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

/// The curve a tween uses when none is given.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Eased progress for a linear progress `t`. Exactly 0 at t <= 0 and exactly 1 at t >= 1, so a finished
/// tween lands on its end value; in between, Back and Elastic leave 0..1 on purpose.
float EaseValue(Ease ease, float t);

/// The curve named `text` exactly as the enumerator is spelled ("InOutSine"); nullopt for anything else,
/// so a loader can report the file and field itself.
std::optional<Ease> ParseEase(std::string_view text);

/// The enumerator's name, the inverse of ParseEase (empty for a value outside the enumeration).
std::string_view EaseName(Ease ease);

/// Every curve in enumeration order (for loaders listing the accepted names, and for tests).
std::span<const Ease> AllEases();

/// The ease names in enumeration order, for authored fields (`v.Field("_ease", ease, EaseNames())`).
std::span<const std::string_view> EaseNames();

}  // namespace engine
