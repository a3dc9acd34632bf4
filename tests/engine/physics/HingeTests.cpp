// Hinge joints: the game's sphere chains at rest and under load, limits, springs, lifetimes and bad settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/PhysicsError.h"
#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// The joint every drawn sphere makes: spring 200 / 5000 to angle 0, limits -20..500, about (1, 1, 1).
HingeDesc GameJoint(BodyId body, BodyId connected) {
  HingeDesc d;
  d.body = body;
  d.connectedBody = connected;
  d.axis = {1, 1, 1};
  d.useSpring = true;
  d.spring = {200, 5000, 0};
  d.useLimits = true;
  d.limits = {-20, 500, 0, 0, 0};
  return d;
}

std::vector<BodyId> MakeChain(PhysicsTestContext& ctx, int count, Vec3 start, bool kinematic = false) {
  std::vector<BodyId> spheres;
  for (int i = 0; i < count; ++i) {
    spheres.push_back(ctx.AddSphere(start + Vec3{0.5f * static_cast<float>(i), 0, 0}, 0.25f, 1, kinematic));
    if (i > 0) {
      EXPECT_FALSE(ctx.world.CreateHinge(GameJoint(spheres[i - 1], spheres[i])).IsNull());
    }
  }
  return spheres;
}

float MaxSpeed(const PhysicsWorld& world, const std::vector<BodyId>& bodies) {
  float v = 0;
  for (BodyId b : bodies) v = std::max(v, world.GetLinearVelocity(b).Length());
  return v;
}

float MaxLinkStretch(const PhysicsWorld& world, const std::vector<BodyId>& chain) {
  float worst = 0;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const float d = Distance(world.GetPose(chain[i - 1]).position, world.GetPose(chain[i]).position);
    worst = std::max(worst, std::fabs(d - 0.5f));
  }
  return worst;
}

TEST(PhysicsHinge, ChainOnTheFloorSettlesWithoutJitter) {
  PhysicsTestContext ctx(NoSleep());  // rest must come from the joints, not from being put to sleep
  auto chain = MakeChain(ctx, 10, {0, 0.25f, 0});
  ctx.StepSeconds(2.5f);
  float late = 0;
  for (int i = 0; i < 25; ++i) {
    ctx.Step();
    late = std::max(late, MaxSpeed(ctx.world, chain));
  }
  EXPECT_LT(late, 0.05f);
  for (BodyId s : chain) EXPECT_NEAR(ctx.world.GetPose(s).position.y, 0.25f, 0.02f);
  EXPECT_LT(MaxLinkStretch(ctx.world, chain), 0.01f);
}

TEST(PhysicsHinge, ChainLiftedByOneEndHoldsTogether) {
  PhysicsTestContext ctx(NoSleep());
  auto chain = MakeChain(ctx, 10, {0, 0.25f, 0});
  ctx.StepSeconds(1.0f);
  ctx.world.SetKinematic(chain[0], true);
  float fastest = 0;
  float stretch = 0;
  for (int i = 1; i <= 100; ++i) {  // lift the end 3 m in 2 s
    ctx.world.MoveKinematic(chain[0], {{0, 0.25f + 0.03f * static_cast<float>(i), 0}, {}});
    ctx.Step();
    fastest = std::max(fastest, MaxSpeed(ctx.world, chain));
    stretch = std::max(stretch, MaxLinkStretch(ctx.world, chain));
  }
  ctx.StepSeconds(3.0f);
  EXPECT_LT(fastest, 6.0f);  // swinging, not exploding
  EXPECT_LT(stretch, 0.05f);
  EXPECT_LT(MaxLinkStretch(ctx.world, chain), 0.02f);
  EXPECT_GT(ctx.world.GetPose(chain[9]).position.y, 0.2f);  // hangs from the raised end
  EXPECT_LT(MaxSpeed(ctx.world, chain), fastest);           // and calms down rather than gaining energy
}

TEST(PhysicsHinge, JointsMadeWhileKinematicHoldAfterTheSwitch) {
  PhysicsTestContext ctx(NoSleep());
  auto chain = MakeChain(ctx, 6, {0, 1.0f, 0}, /*kinematic=*/true);  // drawn in the air, then let go
  ctx.StepSeconds(0.5f);
  for (BodyId s : chain) ctx.world.SetKinematic(s, false);
  ctx.StepSeconds(3.0f);
  EXPECT_LT(MaxLinkStretch(ctx.world, chain), 0.01f);
  for (BodyId s : chain) EXPECT_NEAR(ctx.world.GetPose(s).position.y, 0.25f, 0.02f);
}

// A sphere held 0.5 m out from a world anchor, hinged about z: gravity turns it negative.
struct Pendulum {
  explicit Pendulum(HingeDesc d, Vec3 offset = {0.5f, 0, 0}, float damping = 0.0f) : ctx(NoSleep(), false) {
    BodyDesc b;
    b.shape = ShapeDesc::Sphere(0.25f);
    b.pose.position = Vec3{0, 5, 0} + offset;
    b.linearDamping = b.angularDamping = damping;
    ball = ctx.world.CreateBody(b);
    d.body = ball;
    d.anchor = -offset;  // the pivot at (0, 5, 0)
    d.axis = {0, 0, 1};
    joint = ctx.world.CreateHinge(d);
  }
  float Angle() const { return ctx.world.GetHingeAngle(joint); }
  PhysicsTestContext ctx;
  BodyId ball;
  JointId joint;
};

TEST(PhysicsHinge, LimitsHold) {
  struct Case {
    float min, max;
    Vec3 offset;
    float expected;  // where gravity parks it
  };
  const std::vector<Case> cases = {
      {-20, 30, {0.5f, 0, 0}, -20},   // turns negative, stopped by min
      {-20, 30, {-0.5f, 0, 0}, 30},   // turns positive, stopped by max
      {-45, 170, {-0.5f, 0, 0}, 90},  // within range: hangs straight down
      {10, 40, {-0.5f, 0, 0}, 40},    // a range not containing the start angle
  };
  for (const Case& c : cases) {
    HingeDesc d;
    d.useLimits = true;
    d.limits = {c.min, c.max, 0, 0, 0};
    Pendulum p(d, c.offset, /*damping=*/0.9f);  // so a free swing settles within the test
    p.ctx.StepSeconds(4.0f);
    EXPECT_NEAR(p.Angle(), c.expected, 2.0f) << c.min << ".." << c.max;
    EXPECT_NEAR(Distance(p.ctx.world.GetPose(p.ball).position, {0, 5, 0}), 0.5f, 0.01f);
  }
}

TEST(PhysicsHinge, FullTurnOfRangeLeavesTheAxisFree) {
  HingeDesc d;
  d.useLimits = true;
  d.limits = {-20, 500, 0, 0, 0};  // wrapped it would be -20..140; a free axis is what was meant
  Pendulum p(d);
  float lowest = 0;
  for (int i = 0; i < 200; ++i) {
    p.ctx.Step();
    lowest = std::min(lowest, p.Angle());
  }
  EXPECT_LT(lowest, -85.0f);  // swung well past -20 towards hanging down
}

TEST(PhysicsHinge, SpringStrengthReachesTheSolverUnchanged) {
  // Static load: torque 1 kg * 9.81 * 0.5 m about the pivot, so the spring settles at torque / strength.
  struct Case {
    float strength, damper;
  };
  for (const Case& c : std::vector<Case>{{200, 5000}, {200, 20}, {50, 10}, {1000, 100}}) {
    HingeDesc d;
    d.useSpring = true;
    d.spring = {c.strength, c.damper, 0};
    Pendulum p(d);
    p.ctx.StepSeconds(4.0f);
    const float expected = -9.81f * 0.5f / c.strength * Rad2Deg;
    EXPECT_NEAR(p.Angle(), expected, std::fabs(expected) * 0.1f + 0.05f) << c.strength << "/" << c.damper;
    EXPECT_LT(p.ctx.world.GetLinearVelocity(p.ball).Length(), 0.01f);
  }
}

TEST(PhysicsHinge, GameSpringIsStiffStableAndSlightlySpringy) {
  HingeDesc d = GameJoint({}, {});
  Pendulum p(d);
  p.ctx.StepSeconds(2.0f);
  const float rest = p.Angle();
  p.ctx.world.SetAngularVelocity(p.ball, {0, 0, 4});  // a knock
  p.ctx.world.SetLinearVelocity(p.ball, {0, 2, 0});
  float peak = rest;
  float undershoot = rest;
  for (int i = 0; i < 100; ++i) {
    p.ctx.Step();
    peak = std::max(peak, p.Angle());
    if (peak > rest + 1) undershoot = std::min(undershoot, p.Angle());
  }
  EXPECT_LT(peak - rest, 15.0f);        // stiff: a hard knock bends it a little
  EXPECT_LT(undershoot, rest - 0.05f);  // springy: it swings back past its rest pose
  EXPECT_GT(undershoot, rest - 5.0f);   // only slightly
  EXPECT_NEAR(p.Angle(), rest, 0.2f);   // and settles
}

TEST(PhysicsHinge, SoftSpringOscillatesAndDecays) {
  // So soft next to the step that it runs on the explicit path.
  HingeDesc d;
  d.useSpring = true;
  d.spring = {0.5f, 0.02f, 30};
  PhysicsSettings zeroG = NoSleep();
  zeroG.gravity = {};
  PhysicsTestContext ctx(zeroG, false);
  BodyId ball = ctx.AddSphere({0, 0, 0});
  d.body = ball;
  d.axis = {0, 0, 1};
  JointId joint = ctx.world.CreateHinge(d);
  float highest = 0;
  for (int i = 0; i < 100; ++i) {
    ctx.Step();
    highest = std::max(highest, ctx.world.GetHingeAngle(joint));
  }
  EXPECT_GT(highest, 40.0f);  // overshoots the 30 degree target
  EXPECT_LT(highest, 65.0f);  // without gaining energy
  ctx.StepSeconds(10.0f);
  EXPECT_NEAR(ctx.world.GetHingeAngle(joint), 30.0f, 3.0f);
}

TEST(PhysicsHinge, JointsDieWithTheirBodiesAndKeepTheirSettings) {
  PhysicsTestContext ctx;
  auto chain = MakeChain(ctx, 3, {0, 0.25f, 0});
  ASSERT_EQ(ctx.world.JointCount(), 2u);
  auto joints = ctx.world.JointsOf(chain[1]);
  ASSERT_EQ(joints.size(), 2u);
  const HingeDesc* kept = ctx.world.GetHingeDesc(joints[0]);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->spring.strength, 200.0f);
  EXPECT_EQ(kept->spring.damper, 5000.0f);
  EXPECT_EQ(kept->limits.max, 500.0f);

  ctx.world.DestroyBody(chain[1]);
  EXPECT_FALSE(ctx.world.IsValid(joints[0]));
  EXPECT_FALSE(ctx.world.IsValid(joints[1]));
  EXPECT_EQ(ctx.world.JointCount(), 0u);
  EXPECT_TRUE(ctx.world.JointsOf(chain[0]).empty());
  EXPECT_FALSE(ctx.world.DestroyJoint(joints[0]));
  EXPECT_EQ(ctx.world.GetHingeDesc(joints[0]), nullptr);
  ctx.StepSeconds(0.5f);  // nothing dangles

  // Destroying a joint frees the bodies it held.
  PhysicsTestContext air(NoSleep(), false);
  BodyId anchor = air.AddSphere({0, 5, 0}, 0.25f, 1, /*kinematic=*/true);
  BodyId hung = air.AddSphere({0.5f, 5, 0});
  JointId j = air.world.CreateHinge(GameJoint(anchor, hung));
  air.StepSeconds(1.0f);
  ASSERT_GT(air.world.GetPose(hung).position.y, 4.0f);
  ASSERT_TRUE(air.world.DestroyJoint(j));
  air.StepSeconds(1.0f);
  EXPECT_LT(air.world.GetPose(hung).position.y, 1.0f);
}

TEST(PhysicsHinge, MissingBodiesGiveNoJointAndBadSettingsNameTheField) {
  PhysicsTestContext ctx;
  BodyId a = ctx.AddSphere({0, 1, 0});
  BodyId gone = ctx.AddSphere({1, 1, 0});
  ctx.world.DestroyBody(gone);
  EXPECT_TRUE(ctx.world.CreateHinge(GameJoint(gone, a)).IsNull());
  EXPECT_TRUE(ctx.world.CreateHinge(GameJoint(a, gone)).IsNull());
  EXPECT_TRUE(ctx.world.CreateHinge(GameJoint(ctx.floor, a)).IsNull());  // a static collider has no body
  EXPECT_EQ(ctx.world.JointCount(), 0u);

  struct Case {
    const char* field;
    std::function<void(HingeDesc&)> spoil;
  };
  const std::vector<Case> cases = {
      {"HingeDesc.axis", [](HingeDesc& d) { d.axis = {}; }},
      {"HingeDesc.limits",
       [](HingeDesc& d) {
         d.limits.min = 50;
         d.limits.max = 10;
       }},
      {"HingeDesc.spring.strength", [](HingeDesc& d) { d.spring.strength = -1; }},
      {"HingeDesc.anchor", [](HingeDesc& d) { d.anchor.y = NAN; }},
      {"HingeDesc.connectedBody", [&](HingeDesc& d) { d.connectedBody = d.body; }},
  };
  for (const Case& c : cases) {
    HingeDesc d = GameJoint(a, {});
    c.spoil(d);
    try {
      ctx.world.CreateHinge(d);
      ADD_FAILURE() << c.field << ": accepted";
    } catch (const PhysicsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine::test
