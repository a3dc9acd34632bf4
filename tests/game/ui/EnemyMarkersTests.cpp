// Where an off-screen enemy's marker sits on the screen's edge, for bearings given by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/EnemyMarkers.h"

TEST(EnemyMarkersEdge, SitsOnTheInsetEdgeInTheBearingAndPointsThatWay) {
  // A 540x960 screen: half 270 x 480, 34 in from the sides and the bottom, 150 down from the top.
  struct Case {
    engine::Vec2 bearing, offset;
    float degrees;
  };
  const Case cases[] = {
      {{0, 5}, {0, 330}, 0},      // ahead: the top, below the label and the pause button
      {{3, 0}, {236, 0}, -90},    // to the right: a quarter turn clockwise
      {{-3, 0}, {-236, 0}, 90},   // to the left
      {{0, -2}, {0, -446}, 180},  // behind: the bottom
      {{1, 1}, {236, 236}, -45},  // ahead and to the right leaves by the side first on a tall screen
      {{0, 0}, {0, 330}, 0},      // on the vehicle: taken as ahead
  };
  for (const Case& c : cases) {
    auto place = game::EnemyMarkers::OnEdge(c.bearing, {270, 480}, 150, 34);
    EXPECT_NEAR(place.offset.x, c.offset.x, 1e-3) << c.bearing.x << "," << c.bearing.y;
    EXPECT_NEAR(place.offset.y, c.offset.y, 1e-3) << c.bearing.x << "," << c.bearing.y;
    EXPECT_NEAR(std::fabs(place.degrees), std::fabs(c.degrees), 1e-3) << c.bearing.x << "," << c.bearing.y;
    if (std::fabs(c.degrees) < 179) {
      EXPECT_NEAR(place.degrees, c.degrees, 1e-3);
    }
  }
}
