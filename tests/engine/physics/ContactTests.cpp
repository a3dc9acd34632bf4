// Contacts: begin and end exact to the step, trigger and collision kinds, switching, destruction, disabling.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// A kinematic trigger sphere (r 0.25) swept in steps of 0.1 through a static box of half size 0.5: it
// overlaps while |x| < 0.75, i.e. from the 4th position (x = -0.72) to the 18th (x = 0.68).
TEST(PhysicsContact, TriggerBeginsOnceAndEndsOnceExactToTheStep) {
  struct Case {
    const char* name;
    bool sphereTrigger;
    bool boxTrigger;
    ContactKind begin;
    ContactKind end;
  };
  const std::vector<Case> cases = {
      {"trigger sphere, solid box", true, false, ContactKind::TriggerBegin, ContactKind::TriggerEnd},
      {"solid sphere, trigger box", false, true, ContactKind::TriggerBegin, ContactKind::TriggerEnd},
      {"both solid", false, false, ContactKind::CollisionBegin, ContactKind::CollisionEnd},
  };
  for (const Case& c : cases) {
    // Built without the floor, whose top face at y = 0 would cut through the sphere swept along y
    // = 0 and add events to the total checked below.
    PhysicsTestContext ctx({}, /*withFloor=*/false);
    BodyId box = ctx.AddStaticBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, c.boxTrigger, 0, 11);
    BodyId probe = ctx.AddSphere({-1.02f, 0, 0}, 0.25f, 1, /*kinematic=*/true, c.sphereTrigger, 0, 22);
    // Starting at -1.02 keeps the positions at least 0.03 away from the 0.75 limit: the sphere
    // goes from -0.82 to -0.72 on entry and from 0.68 to 0.78 on exit, so float rounding cannot
    // move an event to a neighbouring step.
    for (int k = 0; k < 25; ++k) {
      ctx.world.SetPose(probe, {{-1.02f + 0.1f * static_cast<float>(k), 0, 0}, {}});
      ctx.Step();  // step k + 1 sees position k
    }
    auto begins = ctx.Events(c.begin, box, probe);
    auto ends = ctx.Events(c.end, box, probe);
    ASSERT_EQ(begins.size(), 1u) << c.name;
    ASSERT_EQ(ends.size(), 1u) << c.name;
    EXPECT_EQ(begins[0].step, 4) << c.name;
    EXPECT_EQ(ends[0].step, 19) << c.name;
    // Counting all recorded events also rules out other kinds, such as a collision event for a
    // trigger pair.
    EXPECT_EQ(ctx.contacts.size(), 2u) << c.name;
    const ContactEvent& e = begins[0].event;
    // The test does not rely on which body is reported as a and which as b, so it picks the user
    // data by comparing ids.
    EXPECT_EQ(e.a == box ? e.userA : e.userB, 11u);
    EXPECT_EQ(e.a == probe ? e.userA : e.userB, 22u);
  }
}

TEST(PhysicsContact, KinematicTriggersSeeEachOtherTheGroundAndSleepers) {
  PhysicsTestContext ctx;
  BodyId sleeper = ctx.AddSphere({3, 0.25f, 0});
  ctx.StepSeconds(3.0f);
  ASSERT_FALSE(ctx.world.IsAwake(sleeper));
  // Drops the events from the settling phase, so the counts below cover only what the new triggers
  // cause.
  ctx.contacts.clear();

  // The overlaps have clear margins: t1 and t2 are 0.4 apart with radii adding up to 0.6, t1
  // reaches down to y = -0.1, and t3 is about 0.30 from the sleeper where anything below 0.55
  // overlaps.
  BodyId t1 = ctx.AddSphere({0, 0.2f, 0}, 0.3f, 1, true, true);
  BodyId t2 = ctx.AddSphere({0.4f, 0.2f, 0}, 0.3f, 1, true, true);
  BodyId t3 = ctx.AddSphere({3, 0.3f, 0.3f}, 0.3f, 1, true, true);
  ctx.StepSeconds(0.1f);
  EXPECT_EQ(ctx.Events(ContactKind::TriggerBegin, t1, t2).size(), 1u);
  EXPECT_EQ(ctx.Events(ContactKind::TriggerBegin, t1, ctx.floor).size(), 1u);
  EXPECT_EQ(ctx.Events(ContactKind::TriggerBegin, t3, sleeper).size(), 1u);
  EXPECT_FALSE(ctx.world.IsAwake(sleeper));  // a trigger does not push
}

TEST(PhysicsContact, RestingBodyCollidesOnceAndStaysTouchingThroughSleep) {
  PhysicsTestContext ctx;
  BodyId ball = ctx.AddSphere({0, 1, 0});
  ctx.StepSeconds(5.0f);
  ASSERT_FALSE(ctx.world.IsAwake(ball));
  auto begins = ctx.Events(ContactKind::CollisionBegin, ball, ctx.floor);
  // Stops the test on an empty list, where size() - 1 would wrap around and begins[0] would read
  // out of bounds.
  ASSERT_GE(begins.size(), 1u);
  // It may bounce a little; after the last begin it never parts again.
  EXPECT_EQ(ctx.Events(ContactKind::CollisionEnd, ball, ctx.floor).size(), begins.size() - 1);
  const ContactEvent& e = begins[0].event;
  // normal points from b towards a, so the floor pushes the ball up
  const Vec3 upForBall = e.a == ball ? e.normal : -e.normal;
  EXPECT_NEAR(upForBall.y, 1.0f, 1e-3f);
  EXPECT_NEAR(e.point.y, 0.0f, 0.02f);
  EXPECT_GT(e.relativeSpeed, 3.0f);  // fell about 0.75 m
}

TEST(PhysicsContact, TriggerTurnedSolidPushesTheSleeperInside) {
  PhysicsTestContext ctx;
  BodyId ball = ctx.AddSphere({0, 0.25f, 0});
  // The zone covers x from 0.1 to 1.1, so the ball's centre at x = 0 is outside while its surface
  // reaches 0.15 in. The shortest way out is towards -x, and the two are fully apart at x = -0.15.
  BodyId zone = ctx.AddStaticBox({0.6f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, /*trigger=*/true);
  ctx.StepSeconds(3.0f);
  ASSERT_FALSE(ctx.world.IsAwake(ball));
  ASSERT_EQ(ctx.Events(ContactKind::TriggerBegin, ball, zone).size(), 1u);
  const int switched = ctx.steps;

  ASSERT_TRUE(ctx.world.SetTrigger(zone, false));
  ctx.Step();
  auto ended = ctx.Events(ContactKind::TriggerEnd, ball, zone);
  auto began = ctx.Events(ContactKind::CollisionBegin, ball, zone);
  ASSERT_EQ(ended.size(), 1u);
  ASSERT_EQ(began.size(), 1u);
  EXPECT_EQ(ended[0].step, switched + 1);
  EXPECT_EQ(began[0].step, switched + 1);
  ctx.StepSeconds(1.0f);
  EXPECT_LT(ctx.world.GetPose(ball).position.x, -0.1f);  // shoved out of the now solid box
}

TEST(PhysicsContact, SolidTurnedTriggerLetsTheSleeperFall) {
  PhysicsTestContext ctx;
  BodyId shelf = ctx.AddStaticBox({0, 2, 0}, {1, 0.1f, 1});
  BodyId ball = ctx.AddSphere({0, 2.5f, 0});
  ctx.StepSeconds(3.0f);
  // Shelf top 2.1 plus radius 0.25 gives the resting height of 2.35.
  ASSERT_NEAR(ctx.world.GetPose(ball).position.y, 2.35f, 0.01f);
  // The ball has to be asleep here, because the test is about the switch itself waking it; an
  // awake ball would fall anyway.
  ASSERT_FALSE(ctx.world.IsAwake(ball));
  ctx.world.SetTrigger(shelf, true);
  ctx.StepSeconds(2.0f);
  EXPECT_NEAR(ctx.world.GetPose(ball).position.y, 0.25f, 0.01f);
}

TEST(PhysicsContact, DestroyingATouchingBodyEndsItsPairsNextStep) {
  PhysicsTestContext ctx;
  BodyId ball = ctx.AddSphere({0, 0.25f, 0}, 0.25f, 1, false, false, 0, 77);
  BodyId zone = ctx.AddStaticBox({0, 0.25f, 0}, {1, 1, 1}, /*trigger=*/true);
  ctx.StepSeconds(1.0f);
  ASSERT_EQ(ctx.Events(ContactKind::CollisionBegin, ball, ctx.floor).size(), 1u);
  ASSERT_EQ(ctx.Events(ContactKind::TriggerBegin, ball, zone).size(), 1u);
  const int destroyed = ctx.steps;

  // The id still works as a search key afterwards, since Events only compares it with the ids
  // stored in the recorded events.
  ASSERT_TRUE(ctx.world.DestroyBody(ball));
  ctx.StepSeconds(0.5f);
  auto collisionEnd = ctx.Events(ContactKind::CollisionEnd, ball, ctx.floor);
  auto triggerEnd = ctx.Events(ContactKind::TriggerEnd, ball, zone);
  ASSERT_EQ(collisionEnd.size(), 1u);
  ASSERT_EQ(triggerEnd.size(), 1u);
  EXPECT_EQ(collisionEnd[0].step, destroyed + 1);
  EXPECT_EQ(triggerEnd[0].step, destroyed + 1);
  const ContactEvent& e = collisionEnd[0].event;
  EXPECT_EQ(e.a == ball ? e.userA : e.userB, 77u);  // the destroyed body's data travels with the event
  EXPECT_FALSE(ctx.world.IsValid(ball));
  // The static zone also reaches into the static floor, down to y = -0.75, so a total of four
  // shows that this pair reports nothing.
  EXPECT_EQ(ctx.contacts.size(), 4u);  // two begins, two ends, nothing after
}

TEST(PhysicsContact, DisablingEndsContactsAndEnablingBeginsThemAgain) {
  PhysicsTestContext ctx;
  // Kinematic, so gravity cannot move it while it is disabled: its bottom stays at y = 0 and it is
  // already touching when enabled again.
  BodyId ball = ctx.AddSphere({0, 0.25f, 0}, 0.25f, 1, /*kinematic=*/true);
  ctx.StepSeconds(0.2f);
  ASSERT_EQ(ctx.Events(ContactKind::CollisionBegin, ball, ctx.floor).size(), 1u);
  ctx.world.SetEnabled(ball, false);
  ctx.Step();
  EXPECT_EQ(ctx.Events(ContactKind::CollisionEnd, ball, ctx.floor).size(), 1u);
  ctx.StepSeconds(0.2f);
  ctx.world.SetEnabled(ball, true);
  ctx.Step();
  // The record is never cleared in this test, so the two begins are the first touch and the one
  // after enabling.
  EXPECT_EQ(ctx.Events(ContactKind::CollisionBegin, ball, ctx.floor).size(), 2u);
}

}  // namespace
}  // namespace engine::test
