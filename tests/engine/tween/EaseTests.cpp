#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct Midpoint {
  Ease ease;
  float atHalf;
};

// Values at t = 0.5 worked out from the usual closed forms by hand.
constexpr Midpoint kMidpoints[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

}  // namespace

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndHitsItsMidpoint) {
  ASSERT_EQ(std::size(kMidpoints), AllEases().size()) << "a curve is missing from the table";
  for (const Midpoint& m : kMidpoints) {
    SCOPED_TRACE(std::string(EaseName(m.ease)));
    EXPECT_EQ(EaseValue(m.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(m.ease, 1.0f), 1.0f);
    EXPECT_NEAR(EaseValue(m.ease, 0.5f), m.atHalf, 1e-5f);
    // Outside 0..1 the curve holds its ends, so a finished tween never overshoots.
    EXPECT_EQ(EaseValue(m.ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(m.ease, 1.5f), 1.0f);
  }
}

TEST(TweenEase, OutMirrorsInAndInOutJoinsTheirHalves) {
  // Catches a wrong sign or constant in one member of a family even where the midpoint is right.
  for (std::size_t i = 1; i < AllEases().size(); i += 3) {
    Ease in = AllEases()[i], out = AllEases()[i + 1], inOut = AllEases()[i + 2];
    SCOPED_TRACE(std::string(EaseName(in)));
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
      EXPECT_NEAR(EaseValue(out, t), 1 - EaseValue(in, 1 - t), 1e-5f) << "t=" << t;
      float half = t < 0.5f ? EaseValue(in, 2 * t) / 2 : 0.5f + EaseValue(out, 2 * t - 1) / 2;
      // InOutBack and InOutElastic use their own constants for the halves; compare only the others.
      if (inOut != Ease::InOutBack && inOut != Ease::InOutElastic) {
        EXPECT_NEAR(EaseValue(inOut, t), half, 1e-5f) << "t=" << t;
      }
    }
  }
}

TEST(TweenEase, NamesRoundTripAndUnknownTextIsRejected) {
  for (Ease e : AllEases()) EXPECT_EQ(ParseEase(EaseName(e)), e) << EaseName(e);
  EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
  for (const char* bad : {"", "outback", "OutBack ", "Out Back", "Quad", "Linear2"})
    EXPECT_FALSE(ParseEase(bad).has_value()) << '"' << bad << '"';
  // A value outside the enumeration (a corrupt byte) has no name, so it can never round-trip into a file.
  EXPECT_EQ(EaseName(static_cast<Ease>(AllEases().size())), "");
  EXPECT_EQ(EaseName(static_cast<Ease>(255)), "");
}
