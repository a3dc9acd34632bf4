// Raycasts: nearest hit, layer mask, triggers on request, disabled bodies, teleported bodies.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// Casts rays into small hand-built scenes and checks which body answers, how far away it is, and
// where and with what normal. Each test builds its own context, so the floor on GroundLayer is
// present unless disabled. Bodies sit in line along the ray so that layer, trigger flag, enabled
// state or reach decides the winner. Masks carry one bit per layer, which limits layers to 0..31.
constexpr std::uint32_t Bit(int layer) { return 1u << layer; }

TEST(PhysicsRaycast, HitsNearestBodyInTheMask) {
  PhysicsTestContext ctx;
  BodyId surface =
      ctx.AddStaticBox({0, 0, 5}, {5, 5, 0.1f}, false, 12, 120);  // a drawing surface on its own layer
  BodyId blocker = ctx.AddStaticBox({0, 0, 2}, {0.5f, 0.5f, 0.5f}, false, 3, 30);
  const Ray ray{{0, 0, -5}, {0, 0, 2}};  // not normalised on purpose

  auto any = ctx.world.Raycast(ray, 100);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->body, blocker);
  // Distance is in world units despite the direction's length of 2: from z = -5 to the near face
  // at z = 1.5 is 6.5, not 3.25.
  EXPECT_NEAR(any->distance, 6.5f, 1e-3f);
  EXPECT_NEAR(any->normal.z, -1.0f, 1e-3f);

  auto onSurface = ctx.world.Raycast(ray, 100, Bit(12));
  ASSERT_TRUE(onSurface);
  EXPECT_EQ(onSurface->body, surface);
  EXPECT_EQ(onSurface->userData, 120u);
  EXPECT_NEAR(onSurface->point.z, 4.9f, 1e-3f);

  // The near face lies 9.9 away, so a reach scaled by the direction's length would wrongly hit
  // here.
  EXPECT_FALSE(ctx.world.Raycast(ray, 9.0f, Bit(12)));  // surface beyond reach
  EXPECT_FALSE(ctx.world.Raycast(ray, 100, Bit(5)));
}

TEST(PhysicsRaycast, TriggersOnlyWhenAskedAndDisabledNever) {
  PhysicsTestContext ctx;
  BodyId zone = ctx.AddStaticBox({0, 1, 0}, {0.5f, 0.5f, 0.5f}, /*trigger=*/true);
  const Ray down{{0, 5, 0}, {0, -1, 0}};
  auto hit = ctx.world.Raycast(down, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, ctx.floor);
  hit = ctx.world.Raycast(down, 10, 0xFFFFFFFFu, /*includeTriggers=*/true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, zone);
  ctx.world.SetEnabled(ctx.floor, false);
  // Only the trigger is left on the path, and it is skipped by default.
  EXPECT_FALSE(ctx.world.Raycast(down, 10));
}

TEST(PhysicsRaycast, AgainstListedBodiesHitsAsTheWorldRayDoesAmongThem) {
  PhysicsTestContext ctx;
  BodyId step = ctx.AddStaticBox({1, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, false, GroundLayer);
  ctx.AddStaticBox({0, 2, 0}, {0.5f, 0.5f, 0.5f}, false, 3);  // nearer over x = 0, but not listed
  BodyId zone = ctx.AddStaticBox({0, 1, 0}, {2, 0.2f, 2}, /*trigger=*/true, GroundLayer);
  BodyId off = ctx.AddStaticBox({0, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, false, GroundLayer);
  ctx.world.SetEnabled(off, false);
  // All four share GroundLayer, so the masked world ray below considers the same bodies.
  const std::vector<BodyId> ground{ctx.floor, step, zone, off};
  // x = 0 passes the trigger and the disabled box down to the floor, x = 1 meets the step's top at
  // y = 1, and x = 3 clears everything but the floor.
  for (float x : {0.0f, 1.0f, 3.0f}) {
    SCOPED_TRACE(x);
    const Ray down{{x, 5, 0}, {0, -1, 0}};
    auto listed = ctx.world.RaycastBodies(down, 10, ground);
    auto world = ctx.world.Raycast(down, 10, Bit(GroundLayer));
    ASSERT_TRUE(listed && world);
    EXPECT_EQ(listed->body, world->body);
    EXPECT_EQ(listed->point, world->point);
    EXPECT_EQ(listed->distance, world->distance);
    EXPECT_EQ(listed->normal, world->normal);
  }
  EXPECT_EQ(ctx.world.RaycastBodies({{1, 5, 0}, {0, -1, 0}}, 10, ground)->body, step);
  // The step's top is 4 below the origin.
  EXPECT_FALSE(ctx.world.RaycastBodies({{1, 5, 0}, {0, -1, 0}}, 3.5f, ground));  // the step is beyond reach
  EXPECT_FALSE(ctx.world.RaycastBodies({{0, 5, 0}, {0, -1, 0}}, 10, {}));
}

TEST(PhysicsRaycast, SeesTeleportedBodiesAtOnce) {
  PhysicsTestContext ctx;
  BodyId ball = ctx.AddSphere({10, 0.25f, 0}, 0.25f, 1, /*kinematic=*/true);
  BodyId wall = ctx.AddStaticBox({10, 5, 0}, {0.5f, 0.5f, 0.5f});
  ctx.StepSeconds(0.1f);
  const Ray down{{0, 10, 0}, {0, -1, 0}};
  ASSERT_EQ(ctx.world.Raycast(down, 20)->body, ctx.floor);

  ctx.world.SetPose(ball, {{0, 2, 0}, {}});
  auto hit = ctx.world.Raycast(down, 20);  // no step in between
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, ball);
  EXPECT_NEAR(hit->point.y, 2.25f, 1e-3f);

  ctx.world.SetPose(wall, {{0, 4, 0}, {}});  // static colliders move too
  // The wall's top is now at y = 4.5, above the ball's 2.25, so it is met first.
  EXPECT_EQ(ctx.world.Raycast(down, 20)->body, wall);
}

}  // namespace
}  // namespace engine::test
