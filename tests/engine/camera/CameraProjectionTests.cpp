/*
 * Checks that a camera maps world points to pixels and back consistently, and that the scene's
 * camera service tracks which camera is main. The projection cases place one camera in several
 * poses, then compare its two directions against each other or against plain trigonometry on the
 * field of view. Screen size, field of view and pose stay on the camera between loop passes, so
 * each pass sets whatever it varies. The last cases cover points without a valid projection, the
 * service's lifetime and rejected lens settings.
 */
#include <cmath>
#include <stdexcept>
#include <vector>

#include "CameraFixture.h"

using namespace engine;
using namespace cameratest;

namespace {

// The name only labels failures; euler holds degrees, passed to Quat::Euler.
struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;
};

// The unturned pose must stay first, because a later case uses Poses[0] to test the world axes
// directly.
const std::vector<Pose> Poses = {
    {"identity", {0, 0, 0}, {0, 0, 0}},
    {"yawed", {3, 1, -2}, {0, 90, 0}},
    {"pitched and yawed", {-5, 8, 4}, {30, -45, 0}},
    {"rolled", {1, 2, 3}, {10, 200, 20}},
};

// Subtracts the part of the offset that runs along the ray and measures what remains, which needs
// a direction of unit length. From the origin along +z, the point (3, 4, 10) leaves (3, 4, 0), a
// distance of 5. The line is endless, so a point behind the origin measures the same way.
float DistanceToLine(const Ray& ray, Vec3 point) {
  Vec3 d = point - ray.origin;
  return (d - ray.direction * Dot(d, ray.direction)).Length();
}

class CameraProjection : public CameraTest {
 protected:
  void Place(const Pose& p) {
    cameraObject->transform().SetPositionAndRotation(p.position, Quat::Euler(p.euler));
  }
};

}  // namespace

TEST_F(CameraProjection, ScreenCentreRayRunsAlongForwardFromNearPlane) {
  for (const Pose& p : Poses) {
    SCOPED_TRACE(p.name);
    Place(p);
    Ray ray = camera->ScreenPointToRay(camera->screenSize() * 0.5f);
    Vec3 forward = cameraObject->transform().forward();
    EXPECT_TRUE(Near(ray.direction, forward, 1e-5f));
    // Rays begin on the near plane, not at the camera's position.
    EXPECT_TRUE(Near(ray.origin, p.position + forward * camera->nearClip(), 1e-4f));
  }
}

TEST_F(CameraProjection, WorldPointProjectsAndUnprojectsOntoItself) {
  const std::vector<Vec2> screens = {{540, 960}, {1920, 1080}, {100, 100}};
  const std::vector<float> fovs = {30, 60, 100};
  // All lie beyond the near plane, but not all on screen: at 30 degrees the view reaches 7 *
  // tan(15), about 1.88, below centre at depth 7, so y = -2 falls off the bottom. The round trip
  // must hold there too.
  const std::vector<Vec3> localPoints = {{0, 0, 5}, {1.5f, -2, 7}, {-3, 4, 20}, {0.2f, 0.1f, 0.5f}};
  for (const Pose& p : Poses)
    for (Vec2 screen : screens)
      for (float fov : fovs) {
        SCOPED_TRACE(::testing::Message() << p.name << " " << screen.x << "x" << screen.y << " fov " << fov);
        Place(p);
        camera->SetScreenSize(screen);
        camera->SetFieldOfView(fov);
        for (Vec3 local : localPoints) {
          Vec3 world = cameraObject->transform().TransformPoint(local);
          ScreenPoint sp = camera->WorldToScreenPoint(world);
          ASSERT_TRUE(sp.inFront);
          // Depth is the distance along forward, not the straight-line distance to the point.
          EXPECT_NEAR(sp.depth, local.z, 1e-3f);
          EXPECT_TRUE(Near(camera->ScreenToWorldPoint(sp.pixels, sp.depth), world, 2e-3f));
          EXPECT_LT(DistanceToLine(camera->ScreenPointToRay(sp.pixels), world), 2e-3f);
        }
      }
}

TEST_F(CameraProjection, RightAppearsRightAndUpAppearsUp) {
  for (const Pose& p : Poses) {
    SCOPED_TRACE(p.name);
    Place(p);
    const Transform& t = cameraObject->transform();
    Vec2 centre = camera->screenSize() * 0.5f;
    Vec3 ahead = t.position() + t.forward() * 10.0f;
    ScreenPoint right = camera->WorldToScreenPoint(ahead + t.right());
    ScreenPoint up = camera->WorldToScreenPoint(ahead + t.up());
    // At 60 degrees on 540x960, one unit at depth 10 spans about 83 pixels, so the one-pixel
    // margin only rules out rounding.
    EXPECT_GT(right.pixels.x, centre.x + 1);
    EXPECT_NEAR(right.pixels.y, centre.y, 1e-2f);
    EXPECT_GT(up.pixels.y, centre.y + 1);
    EXPECT_NEAR(up.pixels.x, centre.x, 1e-2f);
  }
  // In the world frame itself, with the camera unturned: +x is to the right, +y up, origin bottom left.
  Place(Poses[0]);
  // Pixels are not clamped to the screen, so a point far to the lower left gets negative
  // coordinates.
  ScreenPoint corner = camera->WorldToScreenPoint({-100, -100, 1});
  EXPECT_LT(corner.pixels.x, 0);
  EXPECT_LT(corner.pixels.y, 0);
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).pixels.x, 270);
  EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).pixels.y, 480);
}

TEST_F(CameraProjection, ScreenEdgesMatchTheFieldOfView) {
  camera->SetFieldOfView(50);
  Vec2 s = camera->screenSize();
  float halfV = 25.0f;
  // The field of view is vertical; the horizontal half-angle scales its tangent, not the angle.
  // Here tan(25) * 0.5625 is about 0.262, giving about 14.7 degrees.
  float halfH = std::atan(std::tan(halfV * Deg2Rad) * camera->aspect()) * Rad2Deg;
  auto angleFromForward = [&](Vec2 px) {
    // Rounding can push the dot product of unit vectors just past 1, where acos returns NaN.
    return std::acos(std::clamp(Dot(camera->ScreenPointToRay(px).direction, Vec3::Forward()), -1.0f, 1.0f)) *
           Rad2Deg;
  };
  EXPECT_NEAR(angleFromForward({s.x * 0.5f, s.y}), halfV, 1e-3f);
  EXPECT_NEAR(angleFromForward({s.x * 0.5f, 0}), halfV, 1e-3f);
  EXPECT_NEAR(angleFromForward({s.x, s.y * 0.5f}), halfH, 1e-3f);
  EXPECT_NEAR(camera->aspect(), 540.0f / 960.0f, 1e-6f);
}

// A screen narrower than the least aspect shows that aspect's width (its sides), the height opening to suit;
// a wider one shows the lens as authored. The projection and the drawn lens agree either way.
TEST_F(CameraProjection, ANarrowScreenKeepsTheLeastAspectsWidth) {
  camera->SetFieldOfView(40);
  camera->SetMinAspect(0.5625f);
  const float tanHalf = std::tan(20.0f * Deg2Rad);
  struct Case {
    Vec2 screen;
    float shownAspect;  // the width the view spans, as a tall screen's aspect
  };
  // The expected aspect is the larger of the screen's own and the least one. 390x844 is about
  // 0.462, so 0.5625 applies and the vertical view opens from 40 to about 47.8 degrees.
  for (const Case& c : {Case{{390, 844}, 0.5625f}, Case{{1080, 2400}, 0.5625f}, Case{{540, 960}, 0.5625f},
                        Case{{600, 960}, 0.625f}, Case{{960, 540}, 960.0f / 540.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    camera->SetScreenSize(c.screen);
    // The right edge at depth 10 lies where the shown aspect's edge does.
    ScreenPoint edge = camera->WorldToScreenPoint({10 * tanHalf * c.shownAspect, 0, 10});
    EXPECT_NEAR(edge.pixels.x, c.screen.x, 0.05f);
    Ray ray = camera->ScreenPointToRay({c.screen.x, c.screen.y * 0.5f});
    EXPECT_NEAR(ray.direction.x / ray.direction.z, tanHalf * c.shownAspect, 1e-5f);
    // The drawn lens is the same one: its vertical half-angle times the screen's aspect gives that width.
    EXPECT_NEAR(std::tan(camera->shownFieldOfView() * 0.5f * Deg2Rad) * camera->aspect(),
                tanHalf * c.shownAspect, 1e-5f);
  }
  // A least aspect of zero turns the widening off, so the same narrow screen shows the authored 40
  // degrees.
  camera->SetMinAspect(0);
  camera->SetScreenSize({390, 844});
  EXPECT_FLOAT_EQ(camera->shownFieldOfView(), 40.0f);
  EXPECT_THROW(camera->SetMinAspect(-1), std::invalid_argument);
}

TEST_F(CameraProjection, PointsOnOrBehindTheCameraAreFlagged) {
  cameraObject->transform().SetPositionAndRotation({0, 0, 0}, Quat::Euler(0, 90, 0));  // looking along +x
  ScreenPoint behind = camera->WorldToScreenPoint({-5, 0, 0});
  EXPECT_FALSE(behind.inFront);
  EXPECT_NEAR(behind.depth, -5, 1e-4f);
  // Depth is zero here, so no perspective divide is possible; the flag must be false for the
  // camera's own plane as well as behind it.
  ScreenPoint onPlane = camera->WorldToScreenPoint({0, 3, 1});
  EXPECT_FALSE(onPlane.inFront);
  EXPECT_TRUE(camera->WorldToScreenPoint({5, 0, 0}).inFront);
}

TEST_F(CameraProjection, MainCameraServiceFollowsCreationAndDestruction) {
  EXPECT_EQ(scene.GetService<Camera>(), camera);

  auto& other = scene.CreateObject("Second").AddComponent<Camera>();
  EXPECT_EQ(scene.GetService<Camera>(), camera) << "a camera that is not main leaves the service alone";
  scene.DestroyImmediate(&other.gameObject());
  EXPECT_EQ(scene.GetService<Camera>(), camera);

  auto& newer = scene.CreateObject("Newer").AddComponent<Camera>();
  newer.SetMain(true);
  EXPECT_EQ(scene.GetService<Camera>(), &newer) << "the last camera made main wins";
  // Giving up the role leaves the service empty; it does not fall back to the fixture's camera,
  // which is still alive.
  newer.SetMain(false);
  EXPECT_EQ(scene.GetService<Camera>(), nullptr);
  // Main again, so that the destruction below has a service entry to clear.
  newer.SetMain(true);

  scene.Destroy(&newer.gameObject());
  EXPECT_EQ(scene.GetService<Camera>(), &newer) << "deferred destruction waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(scene.GetService<Camera>(), nullptr);
}

TEST_F(CameraProjection, SettersRejectLensesThatCannotProject) {
  EXPECT_THROW(camera->SetFieldOfView(0), std::invalid_argument);
  EXPECT_THROW(camera->SetFieldOfView(180), std::invalid_argument);
  // NaN fails every ordered comparison, so a check for only "too small or too large" would let it
  // through.
  EXPECT_THROW(camera->SetFieldOfView(std::nanf("")), std::invalid_argument);
  EXPECT_THROW(camera->SetClipPlanes(0, 10), std::invalid_argument);
  // Equal planes leave no depth range between them.
  EXPECT_THROW(camera->SetClipPlanes(5, 5), std::invalid_argument);
  EXPECT_THROW(camera->SetScreenSize({0, 960}), std::invalid_argument);
  EXPECT_EQ(camera->fieldOfView(), 60.0f) << "a rejected value changes nothing";
  EXPECT_EQ(camera->nearClip(), 0.3f);
}
