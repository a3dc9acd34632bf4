#include "engine/render/CameraProjection.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

CameraView ViewFrom(Vec3 position, Quat rotation = {}) {
  CameraView c;
  c.position = position;
  c.rotation = rotation;
  c.fovY = 60;
  c.nearPlane = 0.1f;
  c.farPlane = 100;
  return c;
}

TEST(CameraProjection, WorldFrameBecomesGlFrameByFlippingZ) {
  EXPECT_EQ(WorldToGl({1, 2, 3}), (Vec3{1, 2, -3}));
  // The camera's forward ends up on GL's -z axis, its right on +x and its up on +y, whatever its pose.
  CameraView c = ViewFrom({3, 4, 5}, Quat::Euler(20, 35, 10));
  Mat4 v = ViewMatrix(c);
  auto eye = [&](Vec3 p) {
    Vec4 r = v * Vec4{p.x, p.y, p.z, 1};
    return Vec3{r.x, r.y, r.z};
  };
  Vec3 ahead = eye(c.position + c.rotation * Vec3{0, 0, 2});
  Vec3 right = eye(c.position + c.rotation * Vec3{2, 0, 0});
  Vec3 up = eye(c.position + c.rotation * Vec3{0, 2, 0});
  EXPECT_NEAR(ahead.x, 0, 1e-5f);
  EXPECT_NEAR(ahead.y, 0, 1e-5f);
  EXPECT_NEAR(ahead.z, -2, 1e-5f);
  EXPECT_NEAR(right.x, 2, 1e-5f);
  EXPECT_NEAR(up.y, 2, 1e-5f);
}

}  // namespace
}  // namespace engine
