// Device input reaching the game one change per frame: taps inside a frame, presses the console keeps.
#include "app/game/WindowedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// One polled frame of the pointer: its held state at the end and the edges seen during it.
struct DeviceFrame {
  // When both edges are set, held tells their order: {false, true, true} is a press then a
  // release, {true, true, true} a release then a new press.
  bool held, wentDown, wentUp;
  bool toGame = true;
};

struct PointerCase {
  const char* name;
  std::vector<DeviceFrame> frames;
  std::vector<bool> gameHeld;  // what the game sees, frame by frame
};

TEST(WindowedInput, PointerChangesReachTheGameOnePerFrame) {
  // The expected values lag behind the device where a frame holds two edges. With a tap in each of
  // two frames, the first press shows in frame 1 and its release in frame 2, so the second tap
  // shows in frames 3 and 4; the idle frames at the end give those postponed changes room to
  // arrive.
  const PointerCase cases[] = {
      {"press, hold, release",
       {{true, true, false}, {true, false, false}, {false, false, true}},
       {true, true, false}},
      {"tap inside one frame", {{false, true, true}, {false, false, false}}, {true, false}},
      {"release and press again inside one frame",
       {{true, true, false}, {true, true, true}, {true, false, false}},
       {true, false, true}},
      {"a tap in each of two frames",
       {{false, true, true}, {false, true, true}, {false, false, false}, {false, false, false}},
       {true, false, true, false}},
      {"the console keeps a press",
       {{true, true, false, false}, {false, false, true, false}},
       {false, false}},
      {"a press the game has is still released when the console takes the pointer",
       {{true, true, false}, {false, false, true, false}},
       {true, false}},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One input serves all frames of a case, because a change held back by one Next has to come
    // out of a later one.
    WindowedInput input;
    engine::DeviceInput device;
    std::vector<bool> seen;
    for (const DeviceFrame& f : c.frames) {
      device.BeginFrame();
      device.pointer = {12, 34};
      device.pointerHeld = f.held;
      device.pointerWentDown = f.wentDown;
      device.pointerWentUp = f.wentUp;
      input.Next(device, f.toGame);
      seen.push_back(input.pointerHeld());
      EXPECT_EQ(input.pointer(), (engine::Vec2{12, 34}));
    }
    EXPECT_EQ(seen, c.gameHeld);
  }
}

TEST(WindowedInput, AKeyTappedInsideAFrameIsPressedThenReleased) {
  WindowedInput input;
  engine::DeviceInput device;
  using Changes = std::vector<std::pair<std::string, bool>>;

  device.BeginFrame();
  device.PressKey("W", false);
  device.PressKey("L", false);
  // W goes down and up within this frame, so its release has to wait for the next one, while L
  // stays down.
  device.ReleaseKey("W");
  input.Next(device);
  EXPECT_EQ(input.keyChanges(), (Changes{{"L", true}, {"W", true}}));

  device.BeginFrame();
  // No key event happens in this frame: the release is the one left over from the frame before.
  input.Next(device);
  EXPECT_EQ(input.keyChanges(), (Changes{{"W", false}}));

  device.BeginFrame();
  device.ReleaseKey("L");
  input.Next(device, true, /*keysToGame=*/false);
  EXPECT_EQ(input.keyChanges(), (Changes{{"L", false}}))
      << "a held key is released even while the console types";

  device.BeginFrame();
  device.PressKey("W", false);
  // The game has already been given W's release, so nothing is owed to it and this press can be
  // withheld whole.
  input.Next(device, true, false);
  EXPECT_TRUE(input.keyChanges().empty()) << "a key typed into the console stays there";
}

}  // namespace
}  // namespace app
