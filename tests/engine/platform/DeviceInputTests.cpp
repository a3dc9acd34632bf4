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
}

}  // namespace
}  // namespace engine
