/*
 * Checks the pose a VirtualCamera asks for and the one that reaches the real camera. Some tests
 * read DesiredState directly, with no frame run; others step the scene and read the camera after
 * the brain has applied the live view. Between them they cover following, looking at a target,
 * damping, framing a group, and holding the last shot when targets vanish.
 */
#include <cmath>
#include <stdexcept>
#include <vector>

#include "CameraFixture.h"

using namespace engine;
using namespace cameratest;

namespace {
using VirtualCameraTest = CameraTest;
}  // namespace

TEST_F(VirtualCameraTest, FollowOffsetInWorldOrTargetAxes) {
  auto& target = MakeTarget("Car", {1, 2, 3});
  target.transform().SetRotation(Quat::Euler(0, 90, 0));  // the car faces +x
  auto& view = MakeView("Chase", 10, {}, Quat::Euler(20, 0, 0));
  view.SetFollow(&target);
  view.SetFollowOffset({0, 1, -5});

  // World axes just add the offset: (1, 2, 3) + (0, 1, -5) = (1, 3, -2). Bound to the target, its
  // 90 degree yaw turns the 5 units back along z into 5 units back along x, which gives (1 - 5, 2
  // + 1, 3) = (-4, 3, 3).
  EXPECT_TRUE(Near(view.DesiredState().position, {1, 3, -2}));
  view.SetBinding(VirtualCamera::Binding::Target);
  EXPECT_TRUE(Near(view.DesiredState().position, {-4, 3, 3})) << "5 units behind the car's own back";
  EXPECT_TRUE(Near(view.DesiredState().rotation, Quat::Euler(20, 0, 0))) << "no look-at: its own rotation";
}

TEST_F(VirtualCameraTest, LookAtTurnsTheViewTowardsItsTarget) {
  auto& target = MakeTarget("Car", {10, 0, 10});
  auto& view = MakeView("Watcher", 10, {0, 5, 0});
  view.SetLookAt(&target);
  CameraState s = view.DesiredState();
  EXPECT_TRUE(Near(s.position, {0, 5, 0})) << "no follow target: its own position";
  EXPECT_TRUE(Near(s.rotation * Vec3::Forward(), (Vec3{10, -5, 10}).Normalized(), 1e-4f));
  EXPECT_GT((s.rotation * Vec3::Up()).y, 0) << "stays upright";
}

TEST_F(VirtualCameraTest, WithoutTargetsTheViewIsItsOwnPose) {
  auto& view = MakeView("Fixed", 10, {3, 4, 5}, Quat::Euler(30, 60, 0));
  Frames(1);
  EXPECT_TRUE(Near(CameraPosition(), {3, 4, 5}));
  EXPECT_TRUE(Near(CameraRotation(), Quat::Euler(30, 60, 0)));
  view.transform().SetPosition({0, 1, 0});  // moving the view's own object moves the shot
  Frames(1);
  EXPECT_TRUE(Near(CameraPosition(), {0, 1, 0}));
}

TEST_F(VirtualCameraTest, DestroyedTargetLeavesTheViewWhereItWas) {
  auto& car = MakeTarget("Car", {2, 0, 0});
  // The view's own position is far from the shot, so falling back to it after the car is gone
  // would show.
  auto& view = MakeView("Chase", 10, {50, 50, 50});
  view.SetFollow(&car);
  view.SetFollowOffset({0, 0, -4});
  view.SetLookAt(&car);
  Frames(1);
  Vec3 pos = CameraPosition();
  Quat rot = CameraRotation();
  ASSERT_TRUE(Near(pos, {2, 0, -4}));
  scene.Destroy(&car);
  Frames(3);
  EXPECT_TRUE(Near(CameraPosition(), pos)) << "not back to the view's own pose";
  EXPECT_TRUE(Near(CameraRotation(), rot));
}

TEST_F(VirtualCameraTest, DampingEasesOnGameTimeAndRestartsExactly) {
  auto& car = MakeTarget("Car", {0, 0, 0});
  auto& view = MakeView("Chase", 10, {});
  view.SetFollow(&car);
  view.SetFollowOffset({});
  view.SetDamping(0.5f, 0.0f);
  Frames(1);
  EXPECT_TRUE(Near(CameraPosition(), {0, 0, 0})) << "the first shown frame is exact";

  car.transform().SetPosition({10, 0, 0});
  Frames(1);
  // Each frame closes a fraction 1 - exp(-dt / 0.5) of the remaining gap. At 60 frames a second
  // the first step covers about 0.33 of the 10 units.
  EXPECT_NEAR(CameraPosition().x, 10 * (1 - std::exp(-Frame60 / 0.5f)), 1e-3f);
  Frames(29);  // 0.5 s in all: one time constant
  // Exponential steps multiply, so 30 small ones equal one of 0.5 s: 10 * (1 - 1/e), about 6.32.
  EXPECT_NEAR(CameraPosition().x, 10 * (1 - std::exp(-1.0f)), 2e-2f);

  scene.time().timeScale = 0;
  float held = CameraPosition().x;
  Frames(10);
  // Damping runs on scaled game time, so frames still run here but the gap does not close.
  EXPECT_FLOAT_EQ(CameraPosition().x, held);
  scene.time().timeScale = 1;
  // 3 s is six time constants: the gap of about 3.68 shrinks to about 0.009, just inside the
  // tolerance. Fewer frames would fail.
  Frames(180);
  EXPECT_NEAR(CameraPosition().x, 10, 1e-2f);

  // Off for a while, then on again: it starts on its target, not from a stale position.
  view.SetEnabled(false);
  // The view has to spend a frame disabled, so that enabling it again counts as a new start and
  // not as a continued ease.
  Frames(1);
  car.transform().SetPosition({-20, 0, 0});
  view.SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(Near(CameraPosition(), {-20, 0, 0}));
}

TEST_F(VirtualCameraTest, FramingDistanceGrowsWithTheGroupRadius) {
  // Width over height of a portrait screen, so the horizontal angle is the narrow one.
  const float aspect = 540.0f / 960.0f;
  float last = 0;
  for (float r : {0.5f, 1.0f, 2.0f, 4.0f, 8.0f}) {
    float d = VirtualCamera::FitDistance(r, 60, aspect, 0.8f);
    EXPECT_GT(d, last) << "radius " << r;
    EXPECT_NEAR(VirtualCamera::FitDistance(2 * r, 60, aspect, 0.8f), 2 * d, 1e-3f * d)
        << "linear in the radius";
    last = d;
  }
  EXPECT_EQ(VirtualCamera::FitDistance(0, 60, aspect, 0.8f), 0);
  // A portrait screen is narrower across, so it needs more distance than a landscape one.
  EXPECT_GT(VirtualCamera::FitDistance(1, 60, aspect, 1), VirtualCamera::FitDistance(1, 60, 1 / aspect, 1));
  // Filling the whole narrow side with fov 60 on a square screen: the sphere touches a 30 degree cone.
  EXPECT_NEAR(VirtualCamera::FitDistance(1, 60, 1, 1), 1 / std::sin(30 * Deg2Rad), 1e-4f);

  auto& view = MakeView("Group view", 10, {});
  view.SetDistanceLimits(5, 40);
  // A radius of 0 fits at distance 0 and is raised to the lower limit; a radius of 1000 is cut to
  // the upper one.
  EXPECT_FLOAT_EQ(view.FramingDistance(0), 5);
  EXPECT_FLOAT_EQ(view.FramingDistance(1000), 40);
  float mid = view.FramingDistance(3);
  EXPECT_GT(mid, 5);
  EXPECT_LT(mid, 40);
}

TEST_F(VirtualCameraTest, FramedGroupStaysOnScreen) {
  struct Case {
    const char* name;
    Vec2 screen;
    Vec3 euler;
  };
  const Case cases[] = {{"portrait, looking down", {540, 960}, {40, 0, 0}},
                        {"landscape, from the side", {1280, 720}, {15, -90, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->SetScreenSize(c.screen);
    auto& groupObject = scene.CreateObject("Group");
    auto& group = groupObject.AddComponent<TargetGroup>();
    group.AddMember(&MakeTarget("Player", {-6, 0, 2}), 1, 0.5f);
    group.AddMember(&MakeTarget("Enemy", {5, 1, -3}), 1, 1.0f);
    group.AddMember(&MakeTarget("Far enemy", {0, 0, 9}), 1, 0);
    // The case index raises the priority from 10 to 11, so the later view outranks the one before
    // it, which stays in the scene.
    auto& view = MakeView("Driving", 10 + int(&c - cases), {}, Quat::Euler(c.euler));
    view.SetGroup(&group);
    view.SetFramingSize(1.0f);
    // Limits this wide never clamp, so the distance checked below is the fitted one.
    view.SetDistanceLimits(0, 1000);
    Frames(1);
    ASSERT_EQ(brain->liveCamera(), &view);

    // Every member's sphere lies inside the screen.
    const Transform& t = cameraObject->transform();
    auto onScreen = [&](Vec3 p) {
      ScreenPoint sp = camera->WorldToScreenPoint(p);
      return sp.inFront && sp.pixels.x >= 0 && sp.pixels.x <= c.screen.x && sp.pixels.y >= 0 &&
             sp.pixels.y <= c.screen.y;
    };
    // Points on the sphere's edge along the camera's own right and up axes, where it reaches
    // furthest across the screen.
    for (const auto& m : group.members())
      for (Vec3 dir : {t.right(), -t.right(), t.up(), -t.up()})
        EXPECT_TRUE(onScreen(m.target->transform().position() + dir * m.radius)) << m.target->name();
    // With FramingSize 1 the bounding sphere touches the narrow edges: seen from the camera its rim makes
    // the same angle with the view axis as those edges do.
    float halfV = camera->fieldOfView() * 0.5f * Deg2Rad;
    // The field of view is vertical. The aspect scales its tangent, not the angle, and min keeps
    // the vertical angle for a landscape screen; at 540 by 960 the factor is 0.5625.
    float narrowHalf = std::atan(std::tan(halfV) * std::min(1.0f, camera->aspect()));
    // A line from the camera that touches the sphere meets its radius at a right angle, so the
    // sine is radius over distance. An arctangent would give too small an angle.
    float rim = std::asin(group.BoundingRadius() / Distance(t.position(), group.Center()));
    EXPECT_NEAR(rim * Rad2Deg, narrowHalf * Rad2Deg, 0.01f);
    EXPECT_TRUE(Near(t.forward(), Quat::Euler(c.euler) * Vec3::Forward(), 1e-4f)) << "keeps its view angle";
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(group.Center()).pixels, c.screen * 0.5f)) << "centred";
    view.SetEnabled(false);
  }
}

TEST_F(VirtualCameraTest, EmptyGroupHoldsTheLastFraming) {
  auto& group = scene.CreateObject("Group").AddComponent<TargetGroup>();
  auto& car = MakeTarget("Car", {4, 0, 0});
  group.AddMember(&car, 1, 0);
  auto& view = MakeView("Driving", 10, {}, Quat::Euler(45, 0, 0));
  view.SetGroup(&group);
  Frames(1);
  Vec3 framed = CameraPosition();
  group.RemoveMember(&car);
  Frames(2);
  // An empty group reports its own position as its centre, so the view must not reframe on that.
  EXPECT_TRUE(Near(CameraPosition(), framed));
}

TEST_F(VirtualCameraTest, SettersRejectValuesThatBreakTheView) {
  auto& view = MakeView("View", 10, {});
  EXPECT_THROW(view.SetDamping(-1, 0), std::invalid_argument);
  EXPECT_THROW(view.SetFieldOfView(0), std::invalid_argument);
  EXPECT_THROW(view.SetDistanceLimits(10, 5), std::invalid_argument);
  EXPECT_THROW(view.SetDistanceLimits(-1, 5), std::invalid_argument);
  EXPECT_THROW(view.SetFramingSize(0), std::invalid_argument);
  EXPECT_THROW(view.SetFramingSize(1.5f), std::invalid_argument);
  // No setter has succeeded on this view, so these are the defaults; a rejected value must leave
  // the old one in place.
  EXPECT_EQ(view.minDistance(), 2.0f);
  EXPECT_EQ(view.framingSize(), 0.8f);
}
