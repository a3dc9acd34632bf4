#include "engine/platform/DeviceInput.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DeviceInput, KeyEdgesLastOneFrameAndRepeatsAreNotPresses) {
  DeviceInput input;
  input.BeginFrame();
  input.PressKey("W", false);
  EXPECT_TRUE(input.KeyHeld("W"));
  EXPECT_TRUE(input.KeyWentDown("W"));

  input.BeginFrame();
  input.PressKey("W", true);  // auto-repeat while held
  EXPECT_TRUE(input.KeyHeld("W"));
  EXPECT_FALSE(input.KeyWentDown("W"));

  input.BeginFrame();
  input.ReleaseKey("W");
  EXPECT_FALSE(input.KeyHeld("W"));
  EXPECT_TRUE(input.KeyWentUp("W"));

  input.BeginFrame();
  EXPECT_FALSE(input.KeyWentUp("W"));
  input.ReleaseKey("L");  // never pressed: no edge
  EXPECT_FALSE(input.KeyWentUp("L"));
}

TEST(DeviceInput, BeginFrameKeepsHeldStateAndQuit) {
  DeviceInput input;
  input.pointerHeld = true;
  input.pointerWentDown = true;
  input.quitRequested = true;
  input.resized = true;
  input.PressKey("Space", false);
  input.BeginFrame();
  EXPECT_TRUE(input.pointerHeld);
  EXPECT_FALSE(input.pointerWentDown);
  EXPECT_TRUE(input.quitRequested);
  EXPECT_FALSE(input.resized);
  EXPECT_TRUE(input.KeyHeld("Space"));
  EXPECT_FALSE(input.KeyWentDown("Space"));
}

TEST(DeviceInput, KeyNamesAreNormalized) {
  struct Case {
    const char* device;
    const char* engine;
  };
  const Case cases[] = {{"w", "W"},         {"L", "L"}, {"Escape", "Escape"},         {"F1", "F1"},
                        {"Space", "Space"}, {"1", "1"}, {"Left Shift", "Left Shift"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(NormalizeKeyName(c.device), c.engine) << c.device;
  // Controller buttons get names of their own; the cross reads as arrows.
  const Case pads[] = {{"a", "Pad A"}, {"start", "Pad Start"}, {"dpup", "Pad Up"}, {"dpleft", "Pad Left"}};
  for (const Case& c : pads) EXPECT_EQ(PadKeyName(c.device), c.engine) << c.device;
}

TEST(DeviceInput, StickHasADeadZoneAndFullTravel) {
  struct Case {
    int x, y;
    Vec2 stick;
  };
  const Case cases[] = {
      {0, 0, {0, 0}},      {3000, -3000, {0, 0}},  // a resting stick drifts a little
      {32767, 0, {1, 0}},  {-32768, 0, {-1, 0}},
      {0, -32768, {0, 1}}, {0, 32767, {0, -1}},  // SDL's y grows downwards
  };
  for (const Case& c : cases) {
    Vec2 v = StickFromAxes(c.x, c.y);
    EXPECT_NEAR(v.x, c.stick.x, 1e-4) << c.x << "," << c.y;
    EXPECT_NEAR(v.y, c.stick.y, 1e-4) << c.x << "," << c.y;
  }
  // Just past the dead zone the stick starts from nothing rather than jumping to a fifth.
  EXPECT_LT(StickFromAxes(7000, 0).x, 0.02f);
  EXPECT_GT(StickFromAxes(7000, 0).x, 0.0f);
}

}  // namespace
}  // namespace engine
