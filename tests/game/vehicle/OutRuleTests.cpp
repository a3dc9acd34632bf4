// The rule that puts a vehicle out of the fight, on postures given by hand; the fight tests play it.
#include <gtest/gtest.h>

#include "game/vehicle/OutRule.h"

using game::OutWatch;
using game::Posture;

TEST(OutRule, PosturesAFightGoesThroughKeepTheVehicleIn) {
  struct Case {
    const char* what;
    Posture posture;
    const char* why;
  };
  const Case cases[] = {
      {"upright on its wheels", {{0, 1, 0}, true, true, 1.6f}, ""},
      {"climbing a 40 degree slope", {{0, 0.77f, 0.64f}, true, true, 1.3f}, ""},
      {"pitched hard against a foe", {{0, 0.88f, 0.47f}, true, true, 1.0f}, ""},
      {"flying over lava, no ground below", {{0, 1, 0}, true, true, std::nullopt}, ""},
      {"laid on its side, leaning over its core", {{0.84f, -0.54f, 0}, false, true, 1.3f}, "side"},
      {"upside down", {{0, -1, 0}, false, true, 1.2f}, "back"},
      {"its body fallen upright from the frame", {{0, 1, 0}, true, false, 0.67f}, "core"},
      {"its body propped on debris, torn from the frame", {{0, 1, 0}, true, false, 1.2f}, "torn"},
      {"front wheels in the air", {{0, 1, 0}, false, true, 1.6f}, "wheels"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::OutReason(c.posture), c.why) << c.what;
}

TEST(OutRule, OnlyThreeSecondsOutWithoutABreakPutTheVehicleOutAndOnce) {
  const float step = 0.02f;
  const Posture out{{0, -1, 0}, false, true, 1.2f}, fighting{};
  OutWatch watch;
  for (int i = 0; i < 149; ++i) ASSERT_EQ(watch.Step(out, step), "") << "step " << i;
  EXPECT_EQ(watch.Step(fighting, step), "");  // one step back on its wheels starts it over
  for (int i = 0; i < 149; ++i) ASSERT_EQ(watch.Step(out, step), "") << "step " << i;
  EXPECT_EQ(watch.Step(out, step), "back") << "the 150th step of 0.02 s";
  EXPECT_EQ(watch.Step(out, step), "") << "said once";
}
