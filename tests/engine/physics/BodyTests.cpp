// Bodies: falling and resting, friction holding a ladder, kinematic switching, checked ids, bad descriptions,
// moved-body reports.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/PhysicsError.h"
#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

TEST(PhysicsBody, SphereFallsAndRestsOnFloor) {
  PhysicsTestContext ctx;
  BodyId ball = ctx.AddSphere({0, 2, 0});
  ctx.StepSeconds(0.3f);
  // Free fall under earth gravity covers about 0.44 in 0.3 s, so asking for a drop of 0.3 leaves
  // room for damping and step error.
  EXPECT_LT(ctx.world.GetPose(ball).position.y, 2.0f - 0.3f);  // it is falling, not floating
  ctx.StepSeconds(3.0f);
  // The floor's top is at 0, so a resting sphere has its centre one radius, 0.25, above it.
  EXPECT_NEAR(ctx.world.GetPose(ball).position.y, 0.25f, 0.01f);
  EXPECT_LT(ctx.world.GetLinearVelocity(ball).Length(), 0.01f);
  EXPECT_FALSE(ctx.world.IsAwake(ball));  // came to rest and went to sleep
}

TEST(PhysicsBody, KinematicHoldsUntilMadeDynamicThenFalls) {
  PhysicsTestContext ctx;
  BodyId ball = ctx.AddSphere({0, 2, 0}, 0.25f, 1.0f, /*kinematic=*/true);
  ctx.StepSeconds(3.0f);  // long past the sleep delay: a kinematic body must not have been put to sleep
  EXPECT_EQ(ctx.world.GetPose(ball).position, (Vec3{0, 2, 0}));
  EXPECT_TRUE(ctx.world.IsKinematic(ball));

  // A bad value throws, whereas a bad id only makes the call return false.
  EXPECT_THROW(ctx.world.SetMass(ball, -1), PhysicsError);
  ASSERT_TRUE(ctx.world.SetMass(ball, 3));  // kept for when it turns dynamic
  // No WakeUp follows, so the switch alone has to set the ball moving.
  ASSERT_TRUE(ctx.world.SetKinematic(ball, false));
  EXPECT_FALSE(ctx.world.IsKinematic(ball));
  EXPECT_EQ(ctx.world.GetMass(ball), 3.0f);
  ctx.StepSeconds(2.0f);
  EXPECT_NEAR(ctx.world.GetPose(ball).position.y, 0.25f, 0.01f);
}

TEST(PhysicsBody, DynamicToKinematicStopsDeadAndFollowsPoses) {
  PhysicsTestContext ctx;
  BodyId ball = ctx.AddSphere({0, 5, 0});
  ctx.StepSeconds(0.5f);
  // The ball must really be moving here, or the zero velocity after the switch would prove
  // nothing.
  ASSERT_GT(ctx.world.GetLinearVelocity(ball).Length(), 1.0f);
  const Vec3 held = ctx.world.GetPose(ball).position;
  ASSERT_TRUE(ctx.world.SetKinematic(ball, true));
  EXPECT_EQ(ctx.world.GetLinearVelocity(ball), Vec3{});
  ctx.StepSeconds(1.0f);
  EXPECT_EQ(ctx.world.GetPose(ball).position, held);

  // A kinematic body moved over a step pushes a resting body out of its way.
  BodyId rest = ctx.AddSphere({1, 0.25f, 0});
  ctx.world.SetPose(ball, {{-1, 0.25f, 0}, {}});
  // Long enough for the resting ball to fall asleep, so the push below has to wake it as well.
  ctx.StepSeconds(2.5f);
  ASSERT_FALSE(ctx.world.IsAwake(rest));
  // 25 moves of 0.08 take the ball from -1 to 1. With two radii of 0.25 it touches the other at
  // 0.5 and ends where that one lay, so that one must have given way.
  for (int i = 1; i <= 25; ++i) {
    ctx.world.MoveKinematic(ball, {{-1 + 0.08f * i, 0.25f, 0}, {}});
    ctx.Step();
  }
  EXPECT_GT(ctx.world.GetPose(rest).position.x, 1.1f);
}

TEST(PhysicsBody, ATeleportWakesWhatRestsOnTheBodyAtOnce) {
  PhysicsTestContext ctx;
  BodyId shelf = ctx.AddStaticBox({0, 2, 0}, {1, 0.1f, 1});
  BodyId ball = ctx.AddSphere({0, 2.35f, 0});
  BodyId apart = ctx.AddSphere({4, 0.25f, 0});
  ctx.StepSeconds(3.0f);
  ASSERT_FALSE(ctx.world.IsAwake(ball));
  ASSERT_FALSE(ctx.world.IsAwake(apart));
  ctx.world.SetPose(shelf, {{0, 1.5f, 0}, {}});
  EXPECT_TRUE(ctx.world.IsAwake(ball));  // seen before the next step
  EXPECT_FALSE(ctx.world.IsAwake(apart));
  ctx.StepSeconds(1.0f);
  EXPECT_NEAR(ctx.world.GetPose(ball).position.y, 1.85f, 0.01f);  // fell onto the shelf where it now is
}

// Bodies destroyed one after another, as a level's are, leave Bullet in one go; until then nothing may still
// see them, and what rested on them wakes as if each had gone at once.
TEST(PhysicsBody, BodiesDestroyedInARowAreGoneAtOnceAndWakeWhatRestedOnThem) {
  PhysicsTestContext ctx;
  BodyId shelf = ctx.AddStaticBox({0, 2, 0}, {1, 0.1f, 1});
  BodyId ball = ctx.AddSphere({0, 2.35f, 0});
  BodyId beside = ctx.AddSphere({0.5f, 2.35f, 0});
  BodyId apart = ctx.AddSphere({4, 0.25f, 0});
  ctx.StepSeconds(3.0f);
  ASSERT_FALSE(ctx.world.IsAwake(ball));
  ASSERT_TRUE(ctx.world.DestroyBody(beside));
  ASSERT_TRUE(ctx.world.DestroyBody(shelf));
  auto hit = ctx.world.Raycast({{0, 5, 0}, {0, -1, 0}}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, ball);
  EXPECT_TRUE(ctx.world.IsAwake(ball));
  EXPECT_FALSE(ctx.world.IsAwake(apart));
  ctx.StepSeconds(1.5f);
  EXPECT_NEAR(ctx.world.GetPose(ball).position.y, 0.25f, 0.01f);  // fell to the floor
}

TEST(PhysicsBody, StaleIdsAreRejected) {
  PhysicsTestContext ctx;
  BodyId ball = ctx.AddSphere({0, 1, 0}, 0.25f, 1.0f, false, false, 0, 42);
  ASSERT_TRUE(ctx.world.DestroyBody(ball));
  // The slot is reused at once; the old id must not reach the new body.
  BodyId reused = ctx.AddSphere({3, 1, 0}, 0.25f, 1.0f, false, false, 0, 43);
  // Same slot but a different id: the id carries more than the index, and that is what tells old
  // from new.
  ASSERT_EQ(reused.index, ball.index);
  ASSERT_NE(reused, ball);

  // Values such as the pose (9, 9, 9) and user data 7 differ from those of the new body, so a call
  // that reached it shows in the checks at the end.
  const std::vector<std::pair<const char*, std::function<bool(BodyId)>>> calls = {
      {"DestroyBody", [&](BodyId id) { return ctx.world.DestroyBody(id); }},
      {"SetKinematic", [&](BodyId id) { return ctx.world.SetKinematic(id, true); }},
      {"SetTrigger", [&](BodyId id) { return ctx.world.SetTrigger(id, true); }},
      {"SetEnabled", [&](BodyId id) { return ctx.world.SetEnabled(id, false); }},
      {"SetLayer", [&](BodyId id) { return ctx.world.SetLayer(id, 3); }},
      {"SetPose",
       [&](BodyId id) {
         return ctx.world.SetPose(id, {{9, 9, 9}, {}});
       }},
      {"SetLinearVelocity",
       [&](BodyId id) {
         return ctx.world.SetLinearVelocity(id, {1, 0, 0});
       }},
      {"SetAngularVelocity",
       [&](BodyId id) {
         return ctx.world.SetAngularVelocity(id, {1, 0, 0});
       }},
      {"SetMass", [&](BodyId id) { return ctx.world.SetMass(id, 3); }},
      {"SetUserData", [&](BodyId id) { return ctx.world.SetUserData(id, 7); }},
      {"WakeUp", [&](BodyId id) { return ctx.world.WakeUp(id); }},
  };
  for (const auto& [name, call] : calls) {
    EXPECT_FALSE(call(ball)) << name << " accepted a stale id";
    EXPECT_FALSE(call(BodyId{})) << name << " accepted the null id";
  }
  EXPECT_FALSE(ctx.world.IsValid(ball));
  // These reads do not throw on a stale id but give default values.
  EXPECT_EQ(ctx.world.GetPose(ball).position, Vec3{});
  EXPECT_EQ(ctx.world.GetUserData(ball), 0u);
  // The new body was touched by none of it.
  EXPECT_TRUE(ctx.world.IsValid(reused));
  EXPECT_EQ(ctx.world.GetPose(reused).position, (Vec3{3, 1, 0}));
  EXPECT_EQ(ctx.world.GetUserData(reused), 43u);
  EXPECT_FALSE(ctx.world.IsKinematic(reused));
  EXPECT_TRUE(ctx.world.IsEnabled(reused));
}

TEST(PhysicsBody, BadDescriptionsNameTheField) {
  struct Case {
    const char* field;
    // Ruins a fresh description in one respect, and the error has to name the field concerned.
    std::function<void(BodyDesc&)> spoil;
  };
  // A half extent of zero is refused and the message names the axis. A body cannot be both static
  // and kinematic, and that conflict is reported under isKinematic.
  const std::vector<Case> cases = {
      {"BodyDesc.shape.radius", [](BodyDesc& d) { d.shape = ShapeDesc::Sphere(-1); }},
      {"BodyDesc.shape.halfExtents.y",
       [](BodyDesc& d) {
         d.shape = ShapeDesc::Box({1, 0, 1});
       }},
      {"BodyDesc.shape.height", [](BodyDesc& d) { d.shape = ShapeDesc::Capsule(0.5f, NAN); }},
      {"BodyDesc.mass", [](BodyDesc& d) { d.mass = 0; }},
      {"BodyDesc.layer", [](BodyDesc& d) { d.layer = 32; }},
      {"BodyDesc.pose.position", [](BodyDesc& d) { d.pose.position.x = INFINITY; }},
      {"BodyDesc.pose.rotation",
       [](BodyDesc& d) {
         d.pose.rotation = {0, 0, 0, 0};
       }},
      {"BodyDesc.isKinematic", [](BodyDesc& d) { d.isStatic = d.isKinematic = true; }},
      {"BodyDesc.friction", [](BodyDesc& d) { d.friction = -1; }},
  };
  PhysicsWorld world;
  for (const Case& c : cases) {
    BodyDesc d;
    c.spoil(d);
    try {
      world.CreateBody(d);
      ADD_FAILURE() << c.field << ": accepted";
    } catch (const PhysicsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
  // A refused description must not leave a half-made body in the world.
  EXPECT_EQ(world.BodyCount(), 0u);
}

TEST(PhysicsBody, ShapesRestAtTheirOwnHeight) {
  struct Case {
    const char* name;
    ShapeDesc shape;
    // Height of the body's origin when the shape stands on the floor, which is half its full
    // height. The capsule's height includes its round ends: 1.5 / 2 = 0.75.
    float restY;
  };
  const std::vector<Case> cases = {
      {"sphere", ShapeDesc::Sphere(0.5f), 0.5f},
      {"box", ShapeDesc::Box({0.3f, 0.2f, 0.4f}), 0.2f},
      {"capsule standing", ShapeDesc::Capsule(0.25f, 1.5f), 0.75f},
      {"cylinder standing", ShapeDesc::Cylinder(0.4f, 0.6f), 0.3f},
  };
  for (const Case& c : cases) {
    PhysicsTestContext ctx;
    BodyDesc d;
    d.shape = c.shape;
    d.pose.position = {0, 2, 0};
    // Damps tipping: a capsule that fell over would rest at its radius, 0.25, and not at 0.75.
    d.angularDamping = 0.9f;
    BodyId body = ctx.world.CreateBody(d);
    ctx.StepSeconds(3.0f);
    EXPECT_NEAR(ctx.world.GetPose(body).position.y, c.restY, 0.02f) << c.name;
  }
  // A shape offset from its body origin rests with the origin lifted by the offset.
  PhysicsTestContext ctx;
  BodyDesc d;
  d.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
  // The box's centre lies 1 below the origin and its underside another 0.5, so the origin rests at
  // 1.5.
  d.shape.center = {0, -1, 0};
  d.pose.position = {0, 3, 0};
  BodyId body = ctx.world.CreateBody(d);
  ctx.StepSeconds(3.0f);
  EXPECT_NEAR(ctx.world.GetPose(body).position.y, 1.5f, 0.02f);
}

TEST(PhysicsBody, FrictionHoldsALadderAgainstAWallWhicheverWayItLeans) {
  // Four spheres locked together into a ladder of 1 m, leaning at 60 degrees against a wall; friction 1 at
  // the floor and the wall holds it with room to spare. The floor's push back against the wall reaches the
  // foot through the solver, not as a force known before it: friction along one direction of the contact
  // plane only holds it when that direction happens to point at the wall, and otherwise lets the foot slide
  // a little each step.
  for (float facing : {0.0f, 90.0f, 45.0f, 200.0f}) {
    PhysicsTestContext ctx(NoSleep(), false);
    const Quat turn = Quat::AngleAxis(facing, Vec3::Up());
    BodyDesc fixed;
    fixed.isStatic = true;
    fixed.friction = 1;
    fixed.shape = ShapeDesc::Box({5, 0.5f, 5});
    fixed.pose.position = {0, -0.5f, 0};
    ctx.world.CreateBody(fixed);
    fixed.shape = ShapeDesc::Box({5, 5, 0.5f});
    fixed.pose = {turn * Vec3{0, 5, 1.5f}, turn};
    ctx.world.CreateBody(fixed);
    BodyDesc end;
    end.shape = ShapeDesc::Sphere(0.1f);
    end.friction = 1;
    std::vector<BodyId> ends;  // two feet, then two tops
    for (Vec3 at : {Vec3{-0.3f, 0.1f, 0.4f}, Vec3{0.3f, 0.1f, 0.4f}, Vec3{-0.3f, 0.966f, 0.9f},
                    Vec3{0.3f, 0.966f, 0.9f}}) {
      end.pose.position = turn * at;
      ends.push_back(ctx.world.CreateBody(end));
    }
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {0, 2}, {1, 3}, {0, 3}}) {
      HingeDesc lock;
      lock.body = ends[a];
      lock.connectedBody = ends[b];
      lock.useLimits = true;  // a range of 0: the ladder is rigid
      ctx.world.CreateHinge(lock);
    }
    const BodyId foot = ends[0];
    const Vec3 placed = ctx.world.GetPose(foot).position;
    ctx.StepSeconds(5);
    EXPECT_LT(Distance(ctx.world.GetPose(foot).position, placed), 0.005f)
        << "turned " << facing << " degrees";
  }
}

TEST(PhysicsBody, MovedBodiesListsOnlyAwakeDynamicBodies) {
  PhysicsTestContext ctx;
  BodyId falling = ctx.AddSphere({0, 3, 0}, 0.25f, 1, false, false, 0, 1);
  BodyId kinematic = ctx.AddSphere({2, 3, 0}, 0.25f, 1, true, false, 0, 2);
  ctx.Step();
  ASSERT_EQ(ctx.world.MovedBodies().size(), 1u);
  // Refers into the world's own list, so it is read before the next step can change that list.
  const MovedBody& m = ctx.world.MovedBodies()[0];
  EXPECT_EQ(m.id, falling);
  EXPECT_EQ(m.userData, 1u);
  EXPECT_EQ(m.position, ctx.world.GetPose(falling).position);
  ctx.StepSeconds(4.0f);  // asleep on the floor
  EXPECT_TRUE(ctx.world.MovedBodies().empty());
  ctx.world.SetKinematic(kinematic, false);
  // The first ball is asleep by now and the second has just become dynamic, so one report is
  // expected, this time through the callback.
  ctx.Step();
  int seen = 0;
  ctx.world.ForEachMovedBody([&](const MovedBody& moved) {
    EXPECT_EQ(moved.id, kinematic);
    ++seen;
  });
  EXPECT_EQ(seen, 1);
}

TEST(PhysicsBody, DisabledBodyStillFallsButMeetsNothing) {
  PhysicsTestContext ctx;
  BodyId ball = ctx.AddSphere({0, 1, 0});
  ctx.world.SetEnabled(ball, false);
  ctx.StepSeconds(1.0f);
  // A fall of 1 s covers about 4.9, from 1 down to nearly -4. With the floor in the way it would
  // stop at 0.25.
  EXPECT_LT(ctx.world.GetPose(ball).position.y, -1.0f);  // through the floor
  EXPECT_TRUE(ctx.contacts.empty());
}

}  // namespace
}  // namespace engine::test
