/*
 * Pins down the rotation conventions: which way positive yaw turns, that Euler angles convert back
 * to the same rotation, and where LookRotation points forward.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

TEST(Math, PositiveYawTurnsForwardTowardsRight) {
  Vec3 f = Quat::Euler(0, 90, 0) * Vec3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
}

TEST(Math, EulerRoundTrips) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{45, 0, 350}}) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    // Compares rotations, not angles, since different Euler triples can describe the same
    // rotation.
    Quat a = Quat::Euler(e), b = Quat::Euler(back);
    EXPECT_LT(Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Math, LookRotationFacesTheDirection) {
  Vec3 dir = Vec3{1, -1, 2}.Normalized();
  Vec3 f = LookRotation(dir) * Vec3::Forward();
  EXPECT_NEAR(Distance(f, dir), 0, 1e-5);
}
