// The script player between frames: a drag's samples and its release, a tapped key, a pointer line that
// ends a drag. Played through GameHost::Perform, the way every script line reaches the game.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/game/GameHost.h"
#include "engine/core/Scene.h"

namespace app {
namespace {

struct Seen {
  engine::Vec2 pointer;
  bool held;
  bool keyHeld;
};

// Boots a headless host on the title screen, performs `at[f]` before frame f and reads the input each frame.
std::vector<Seen> Play(const std::vector<std::vector<ScriptAction>>& at, long frames) {
  HostOptions o;
  o.assetsDir = INKDERBY_ASSETS;
  o.headless = true;
  GameHost host(o);
  host.Boot();
  std::vector<Seen> seen;
  for (long f = 0; f < frames; ++f) {
    if (size_t(f) < at.size())
      for (const ScriptAction& a : at[size_t(f)]) host.Perform(a);
    host.Frame(1.0f / 60);
    const engine::Input& input = host.scene().input();
    seen.push_back({input.PointerPosition(), input.RawPointerHeld(), input.KeyHeld("K")});
  }
  host.Shutdown();
  return seen;
}

ScriptAction Make(ScriptAction::Kind kind) {
  ScriptAction a{};
  a.kind = kind;
  return a;
}

ScriptAction Drag(std::vector<engine::Vec3> path, int frames) {
  ScriptAction a = Make(ScriptAction::Kind::Drag);
  a.path = std::move(path);
  a.frames = frames;
  return a;
}

// Script pixels (top left, 540x960) as the pixels the game sees on the default screen of the same size.
engine::Vec2 Px(float x, float y) { return {x, 960 - y}; }

TEST(ScriptPlayer, ADragSpacesItsSamplesByLengthAndLetsGoTheFrameAfterTheLast) {
  ScriptAction tap = Make(ScriptAction::Kind::Key);
  tap.name = "K";
  tap.keyTap = true;
  // 400 pixels over five frames: 100 apart, the corner met on the way rather than spread over it.
  auto seen = Play({{Drag({{0, 0, 0}, {300, 0, 0}, {300, 100, 0}}, 5), tap}}, 7);
  const engine::Vec2 expected[] = {Px(0, 0), Px(100, 0), Px(200, 0), Px(300, 0), Px(300, 100)};
  for (size_t f = 0; f < 5; ++f) {
    SCOPED_TRACE(f);
    EXPECT_NEAR(seen[f].pointer.x, expected[f].x, 1e-3);
    EXPECT_NEAR(seen[f].pointer.y, expected[f].y, 1e-3);
    EXPECT_TRUE(seen[f].held);
  }
  EXPECT_FALSE(seen[5].held) << "released on the frame after the last sample";
  EXPECT_NEAR(seen[5].pointer.y, expected[4].y, 1e-3) << "where the drag ended";
  EXPECT_TRUE(seen[0].keyHeld);
  EXPECT_FALSE(seen[1].keyHeld) << "a tap is held for its own frame only";
}

TEST(ScriptPlayer, APointerLineEndsADragUnderWay) {
  ScriptAction up = Make(ScriptAction::Kind::Pointer);
  up.point = {10, 20};
  up.down = false;
  auto seen = Play({{Drag({{0, 0, 0}, {400, 0, 0}}, 5)}, {}, {up}}, 5);
  for (size_t f = 2; f < 5; ++f) {
    SCOPED_TRACE(f);
    EXPECT_FALSE(seen[f].held);
    EXPECT_NEAR(seen[f].pointer.x, Px(10, 20).x, 1e-3) << "the drag's later samples are dropped";
    EXPECT_NEAR(seen[f].pointer.y, Px(10, 20).y, 1e-3);
  }
}

}  // namespace
}  // namespace app
