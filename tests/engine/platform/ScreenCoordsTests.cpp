#include "engine/platform/ScreenCoords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Script pixels, window points and finger fractions all reach the game through TopLeftToPixels.
TEST(ScreenCoords, EveryEdgeReachesTheGameAsBottomLeftPixels) {
  struct Case {
    const char* what;
    Vec2 got, want;
  };
  const Vec2 script{540, 960};
  const Case cases[] = {
      {"script top-left corner", TopLeftToPixels({0, 0}, script, script), {0, 960}},
      {"script bottom-left corner", TopLeftToPixels({0, 960}, script, script), {0, 0}},
      {"script centre stays put", TopLeftToPixels({270, 480}, script, script), {270, 480}},
      {"near the top is high up", TopLeftToPixels({100, 100}, script, script), {100, 860}},
      {"script onto a larger screen", TopLeftToPixels({135, 240}, script, {1080, 1920}), {270, 1440}},
      {"script onto a landscape screen", TopLeftToPixels({135, 240}, script, {1920, 1080}), {480, 810}},
      {"fractions of a pixel", TopLeftToPixels({12.5, 3.25}, {720, 720}, {720, 720}), {12.5f, 716.75f}},
      {"mouse on a high-density screen",
       WindowPointToPointer({10, 20}, {540, 960}, {1080, 1920}),
       {20, 1880}},
      {"mouse, one point a pixel", WindowPointToPointer({10, 20}, {540, 960}, {540, 960}), {10, 940}},
      {"mouse in a minimised window", WindowPointToPointer({10, 20}, {0, 0}, {540, 960}), {10, 940}},
      {"finger", TouchToPointer({0.5f, 0.25f}, {540, 960}), {270, 720}},
      {"finger at the bottom left", TouchToPointer({0, 1}, {540, 960}), {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// A recording stores the pointer in script pixels and its replay converts it back on the recorded screen: any
// pointer a window saw must come back as the same float.
TEST(ScreenCoords, AnyPointerMapsBackToItselfOnAnyScreen) {
  const Vec2 script{540, 960};
  const Vec2 screens[] = {{540, 960},   {270, 480},   {300, 500}, {1080, 1920},
                          {1920, 1080}, {3840, 2160}, {97, 61}};
  for (Vec2 screen : screens)
    for (int i = 0; i <= 2000; ++i) {
      // Whole pixels (the mouse) and fractions of them (a finger), across the screen.
      float f = float(i) / 2000;
      for (Vec2 pixels : {Vec2{std::round(screen.x * f), std::round(screen.y * (1 - f))},
                          Vec2{screen.x * f, screen.y * f * f}}) {
        Vec2 back = TopLeftToPixels(PixelsToTopLeft(pixels, screen, script), script, screen);
        ASSERT_EQ(back.x, pixels.x) << screen.x << "x" << screen.y;
        ASSERT_EQ(back.y, pixels.y) << screen.x << "x" << screen.y;
      }
    }
}

TEST(ScreenCoords, AWindowLargerThanTheScreenShrinksToFitKeepingItsShape) {
  struct Case {
    Vec2 want, room, got;
  };
  const Case cases[] = {
      {{540, 960}, {1920, 1080}, {540, 960}},     // fits: unchanged
      {{540, 960}, {1366, 700}, {393, 700}},      // too tall for a laptop
      {{1920, 1080}, {1280, 1024}, {1280, 720}},  // too wide
      {{3000, 3000}, {800, 600}, {600, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitWithin(c.want, c.room), c.got) << c.want.x << "x" << c.want.y;
}

}  // namespace
}  // namespace engine
