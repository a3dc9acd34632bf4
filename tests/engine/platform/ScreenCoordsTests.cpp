#include "engine/platform/ScreenCoords.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ScreenCoords, TopLeftAndBottomLeftAreInverseAndFlipY) {
  struct Case {
    Vec2 topLeft;
    float height;
    Vec2 bottomLeft;
  };
  const Case cases[] = {
      {{0, 0}, 960, {0, 960}},        // top-left corner of the screen
      {{0, 960}, 960, {0, 0}},        // bottom-left corner
      {{270, 480}, 960, {270, 480}},  // centre stays put
      {{100, 100}, 960, {100, 860}},  // a finger near the top is high up in engine terms
      {{12.5f, 3.25f}, 720, {12.5f, 716.75f}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TopLeftToBottomLeft(c.topLeft, c.height), c.bottomLeft);
    EXPECT_EQ(BottomLeftToTopLeft(c.bottomLeft, c.height), c.topLeft);
  }
}

TEST(ScreenCoords, MovingUpTheScreenIncreasesY) {
  Vec2 lower = TopLeftToBottomLeft({200, 700}, 960);
  Vec2 higher = TopLeftToBottomLeft({200, 300}, 960);
  EXPECT_GT(higher.y, lower.y);
}

TEST(ScreenCoords, ScriptReferenceScreenMapsOntoOtherSizes) {
  // Scripts use the 540x960 reference screen with a top-left origin.
  Vec2 reference{540, 960};
  Vec2 drawable{1080, 1920};
  Vec2 p = TopLeftToBottomLeft(RescalePosition({135, 240}, reference, drawable), drawable.y);
  EXPECT_EQ(p, (Vec2{270, 1440}));
  // And back again.
  Vec2 back = RescalePosition(BottomLeftToTopLeft(p, drawable.y), drawable, reference);
  EXPECT_EQ(back, (Vec2{135, 240}));
}

TEST(ScreenCoords, DeviceCoordinatesBecomeDrawablePixels) {
  // A high-density screen: window points are half the drawable pixels.
  EXPECT_EQ(WindowPointToPointer({10, 20}, {540, 960}, {1080, 1920}), (Vec2{20, 1880}));
  EXPECT_EQ(WindowPointToPointer({10, 20}, {540, 960}, {540, 960}), (Vec2{10, 940}));
  EXPECT_EQ(TouchToPointer({0.5f, 0.25f}, {540, 960}), (Vec2{270, 720}));
  EXPECT_EQ(TouchToPointer({0, 1}, {540, 960}), (Vec2{0, 0}));
}

TEST(ScreenCoords, AWindowLargerThanTheScreenShrinksToFitKeepingItsShape) {
  struct Case {
    Vec2 want, room, got;
  };
  const Case cases[] = {
      {{540, 960}, {1920, 1080}, {540, 960}},    // fits: unchanged
      {{540, 960}, {1366, 700}, {393, 700}},     // too tall for a laptop
      {{1920, 1080}, {1280, 1024}, {1280, 720}}, // too wide
      {{3000, 3000}, {800, 600}, {600, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitWithin(c.want, c.room), c.got) << c.want.x << "x" << c.want.y;
}

}  // namespace
}  // namespace engine
