// Written by hand rather than taken from a tween library: these are a few one-line formulas, and the
// engine needs its own name table for authored data anyway. The curves are the usual ones (Penner's).
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;  // the classic 10% overshoot
// The first half of an InOut curve is scaled down by two, so the factor is raised to keep the
// overshoot near 10% of the whole move; kBack alone would give about 5%.
constexpr double kBackInOut = kBack * 1.525;

struct Entry {
  Ease ease;
  std::string_view name;
};

// A new curve needs its enumerator, a row here at the same position, a larger array size and a
// case in Evaluate. If the size exceeds the rows, the spare entries become Linear with an empty
// name, which the order check below rejects.
constexpr std::array<Entry, 31> kTable{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

constexpr std::array<Ease, kTable.size()> kAll = [] {
  std::array<Ease, kTable.size()> all{};
  for (std::size_t i = 0; i < kTable.size(); ++i) all[i] = kTable[i].ease;
  return all;
}();

// Lookups index by position too, so the table must list the curves in enumeration order.
static_assert([] {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (static_cast<std::size_t>(kTable[i].ease) != i) return false;
  // The end is pinned by name, so a curve placed after InOutBounce must take its place in this
  // check.
  return static_cast<std::size_t>(Ease::InOutBounce) + 1 == kTable.size();
}());

// Four parabolas of equal steepness n, meeting at height 1. Since n is d squared, the first
// reaches 1 at t = 1/d. The later arcs shift t to their own middle and add their lowest value: t =
// 0.5 falls in the second, becomes about -0.0455, and yields 0.015625 + 0.75 = 0.765625.
double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// Power curves share one shape: In is t^n, Out mirrors it, InOut joins the two halves.
double InPow(double t, int n) { return std::pow(t, n); }
double OutPow(double t, int n) { return 1 - std::pow(1 - t, n); }
// The factors make both halves meet at 0.5. With n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t
// = 0.75 gives 1 - 0.125 / 2 = 0.9375, its mirror image.
double InOutPow(double t, int n) {
  return t < 0.5 ? std::pow(2, n - 1) * std::pow(t, n) : 1 - std::pow(-2 * t + 2, n) / 2;
}

// Expects t strictly between 0 and 1, as EaseValue ensures; outside that range the Circ curves can
// take the root of a negative number. There is no default case, so compilers can warn about a
// curve left out, and a value outside the enumeration ends up linear.
double Evaluate(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return std::pow(2, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: {
      constexpr double c = 2 * kPi / 3;
      return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * c);
    }
    case Ease::OutElastic: {
      constexpr double c = 2 * kPi / 3;
      // The 0.75 shift puts the sine at -1 when t = 0, so the curve starts at 0; one full swing
      // takes 0.3 of t.
      return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * c) + 1;
    }
    case Ease::InOutElastic: {
      constexpr double c = 2 * kPi / 4.5;
      // At t = 0.5 the sine is -1 and the power is 1, so both branches give 0.5 and join without a
      // jump.
      return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c)) / 2
                     : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c)) / 2 + 1;
    }
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      double u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      double u = 2 * t;
      return t < 0.5 ? (u * u * ((kBackInOut + 1) * u - kBackInOut)) / 2
                     : ((u - 2) * (u - 2) * ((kBackInOut + 1) * (u - 2) + kBackInOut) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half is a bounce at double speed and half height: t = 0.25 gives (1 - OutBounce(0.5))
      // / 2 = 0.1171875.
      return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace

// The lower test is written as a negation so that NaN also gives 0 instead of reaching the
// formulas.
float EaseValue(Ease ease, float t) {
  // The formulas only come close to the ends (Expo, Elastic); pin them so that ends are exact.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return static_cast<float>(Evaluate(ease, t));
}

std::optional<Ease> ParseEase(std::string_view text) {
  for (const Entry& e : kTable)
    if (e.name == text) return e.ease;
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  return i < kTable.size() ? kTable[i].name : std::string_view{};
}

std::span<const Ease> AllEases() { return kAll; }

// Built on the first call and kept for the rest of the program, so the returned span stays valid.
std::span<const std::string_view> EaseNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (Ease e : AllEases()) n.push_back(EaseName(e));
    return n;
  }();
  return names;
}

}  // namespace engine
