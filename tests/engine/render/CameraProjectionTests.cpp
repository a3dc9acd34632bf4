#include "engine/render/CameraProjection.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Vec2 Screen{540, 960};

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

TEST(CameraProjection, PointsLandWhereTheWorldFrameSays) {
  struct Case {
    const char* what;
    Quat rotation;
    Vec3 offset;  // from the camera, in world space
    int dx, dy;   // expected side of the screen centre: -1, 0 or +1
  };
  Quat yawRight = Quat::Euler(0, 90, 0);  // forward turns towards +x
  const Case cases[] = {
      {"straight ahead", {}, {0, 0, 5}, 0, 0},
      {"right", {}, {1, 0, 5}, 1, 0},
      {"left", {}, {-1, 0, 5}, -1, 0},
      {"up", {}, {0, 1, 5}, 0, 1},
      {"down", {}, {0, -1, 5}, 0, -1},
      {"ahead after a right yaw", yawRight, {5, 0, 0}, 0, 0},
      {"old forward is now left", yawRight, {5, 0, 1}, -1, 0},
      {"pitched down looks at the ground", Quat::Euler(90, 0, 0), {0, -5, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CameraView cam = ViewFrom({1, 2, 3}, c.rotation);
    Vec2 px;
    ASSERT_TRUE(WorldToScreen(cam, Screen, cam.position + c.offset, px));
    auto side = [](float v, float centre) { return v > centre + 0.5f ? 1 : v < centre - 0.5f ? -1 : 0; };
    EXPECT_EQ(side(px.x, Screen.x / 2), c.dx) << px.x;
    EXPECT_EQ(side(px.y, Screen.y / 2), c.dy) << px.y;
  }
}

TEST(CameraProjection, FieldOfViewEdgesAndBehindTheCamera) {
  CameraView cam = ViewFrom({0, 0, 0});
  Vec2 px;
  // At 60 degrees vertical, a point at 30 degrees up sits on the top edge.
  float t = std::tan(30.0f * Deg2Rad);
  ASSERT_TRUE(WorldToScreen(cam, Screen, {0, t * 10, 10}, px));
  EXPECT_NEAR(px.y, Screen.y, 0.01f);
  EXPECT_NEAR(px.x, Screen.x / 2, 0.01f);
  // Horizontally the edge follows the aspect ratio.
  ASSERT_TRUE(WorldToScreen(cam, Screen, {t * 10 * Screen.x / Screen.y, 0, 10}, px));
  EXPECT_NEAR(px.x, Screen.x, 0.01f);
  Vec2 untouched{-1, -1};
  EXPECT_FALSE(WorldToScreen(cam, Screen, {0, 0, -5}, untouched));
  EXPECT_EQ(untouched, (Vec2{-1, -1}));
}

TEST(CameraProjection, ScreenRaysHitTheProjectedPoints) {
  CameraView cam = ViewFrom({2, 6, -8}, LookRotation(Vec3{-2, -6, 8}));
  for (Vec3 world : {Vec3{0, 0, 0}, Vec3{1.5f, 0, 2}, Vec3{-3, 1, 4}, Vec3{0.2f, 2, -1}}) {
    Vec2 px;
    ASSERT_TRUE(WorldToScreen(cam, Screen, world, px));
    Ray ray = ScreenToRay(cam, Screen, px);
    EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
    Vec3 toPoint = world - ray.origin;
    float along = Dot(toPoint, ray.direction);
    EXPECT_NEAR(Distance(ray.GetPoint(along), world), 0.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace engine
