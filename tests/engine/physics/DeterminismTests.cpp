// Determinism: the same calls give bit-identical poses and contacts from run to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// FNV-1a over the raw bits: any difference at all, not just a visible one, changes it.
struct Hash {
  std::uint64_t value = 1469598103934665603ull;
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  void Add(float f) { Add(&f, sizeof f); }
  void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
};

// Plays the scene in a world without a floor of its own (it lays its own, so it can be taken away).
std::uint64_t RunScene(PhysicsTestContext& ctx, std::vector<BodyId>& bodies) {
  const BodyId floor = ctx.AddStaticBox({0, -0.5f, 0}, {50, 0.5f, 50}, false, GroundLayer, 7000);
  // A drawn frame: a bent stroke of kinematic triggers, jointed, dropped onto a box and a wheel-like
  // cylinder.
  for (int i = 0; i < 20; ++i) {
    const float t = static_cast<float>(i);
    bodies.push_back(ctx.AddSphere({-2.5f + 0.25f * t, 2.0f + 0.3f * std::sin(t * 0.5f), 0.05f * t}, 0.25f, 1,
                                   true, true, 9, static_cast<std::uint64_t>(i)));
    if (i > 0) {
      HingeDesc d;
      d.body = bodies[static_cast<std::size_t>(i) - 1];
      d.connectedBody = bodies.back();
      d.axis = {1, 1, 1};
      d.useSpring = true;
      d.spring = {200, 5000, 0};
      d.useLimits = true;
      d.limits = {-20, 500, 0, 0, 0};
      ctx.world.CreateHinge(d);
    }
  }
  BodyDesc box;
  box.shape = ShapeDesc::Box({0.6f, 0.3f, 0.4f});
  box.pose = {{0.3f, 1.0f, 0}, Quat::Euler(0, 20, 10)};
  bodies.push_back(ctx.world.CreateBody(box));
  BodyDesc wheel;
  wheel.shape = ShapeDesc::Cylinder(0.4f, 0.2f);
  wheel.pose = {{-1.5f, 0.6f, 0}, Quat::Euler(90, 0, 0)};
  bodies.push_back(ctx.world.CreateBody(wheel));

  bodies.push_back(floor);
  Hash h;
  for (int step = 0; step < 300; ++step) {
    if (step == 20) {
      for (int i = 0; i < 20; ++i) {
        ctx.world.SetTrigger(bodies[static_cast<std::size_t>(i)], false);
        ctx.world.SetKinematic(bodies[static_cast<std::size_t>(i)], false);
      }
    }
    if (step > 40)
      ctx.world.SetLinearVelocity(bodies[21], {1.5f, ctx.world.GetLinearVelocity(bodies[21]).y, 0});
    ctx.Step();
    for (const MovedBody& m : ctx.world.MovedBodies()) {
      h.Add(m.position);
      h.Add(Vec3{m.rotation.x, m.rotation.y, m.rotation.z});
    }
    for (const ContactEvent& e : ctx.world.Contacts()) {
      h.Add(&e.kind, sizeof e.kind);
      h.Add(&e.a.index, sizeof e.a.index);
      h.Add(&e.b.index, sizeof e.b.index);
      h.Add(e.point);
      h.Add(e.relativeSpeed);
    }
  }
  return h.value;
}

std::uint64_t RunScene() {
  PhysicsTestContext ctx({}, false);
  std::vector<BodyId> bodies;
  return RunScene(ctx, bodies);
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesIdenticalHash) {
  const std::uint64_t first = RunScene();
  const std::uint64_t second = RunScene();
  EXPECT_EQ(first, second);
}

// A level rebuilt after another one (a restart, a replay) must play as it did in a fresh world, though the
// world has been stepped, its slots freed in another order and Bullet's pair cache filled before.
TEST(PhysicsDeterminism, AnEmptiedWorldPlaysASceneAsAFreshWorldDoes) {
  const std::uint64_t fresh = RunScene();
  PhysicsTestContext ctx({}, false);
  std::vector<BodyId> before;
  RunScene(ctx, before);
  for (int i = 0; i < 3; ++i) ctx.world.DestroyBody(before[static_cast<std::size_t>(i) * 5]);
  for (int i = 0; i < 7; ++i) before.push_back(ctx.AddSphere({0.3f * float(i), 0.5f, 0}));
  for (int step = 0; step < 10; ++step) ctx.Step();
  // Every body goes, in an order of its own.
  for (auto it = before.rbegin(); it != before.rend(); ++it) ctx.world.DestroyBody(*it);
  ASSERT_EQ(ctx.world.BodyCount(), 0u);
  std::vector<BodyId> after;
  EXPECT_EQ(RunScene(ctx, after), fresh);
  for (BodyId old : before) EXPECT_FALSE(ctx.world.IsValid(old));
}

// What a batch of destroyed bodies and joints does to Bullet happens on the next call that reaches it; that
// must play as removing each at once, and a world emptied so must still end its pairs on the next step.
TEST(PhysicsDeterminism, DestroysMadeInARowPlayAsEachMadeAtOnce) {
  auto play = [](bool settleEach, bool emptied) {
    PhysicsTestContext ctx({}, false);
    std::vector<BodyId> bodies;
    RunScene(ctx, bodies);
    const std::size_t before = ctx.contacts.size();
    auto settle = [&] {
      if (settleEach) ctx.world.IsAwake(bodies.front());  // reaches Bullet
    };
    ctx.world.DestroyJoint(ctx.world.JointsOf(bodies[3]).front());
    settle();
    for (std::size_t i : {5u, 21u, 12u}) {
      ctx.world.DestroyBody(bodies[i]);
      settle();
    }
    if (emptied) {
      for (BodyId b : bodies) {
        ctx.world.DestroyBody(b);
        settle();
      }
    }
    Hash h;
    for (int step = 0; step < 120; ++step) {
      ctx.Step();
      for (const MovedBody& m : ctx.world.MovedBodies()) h.Add(m.position);
      for (const ContactEvent& e : ctx.world.Contacts()) {
        h.Add(&e.kind, sizeof e.kind);
        h.Add(&e.a.index, sizeof e.a.index);
        h.Add(&e.b.index, sizeof e.b.index);
      }
    }
    const auto ends =
        std::count_if(ctx.contacts.begin() + std::ptrdiff_t(before), ctx.contacts.end(), [](const auto& c) {
          return c.event.kind == ContactKind::CollisionEnd || c.event.kind == ContactKind::TriggerEnd;
        });
    return std::pair{h.value, ends};
  };
  for (bool emptied : {false, true}) {
    SCOPED_TRACE(emptied ? "every body destroyed" : "some destroyed");
    const auto inARow = play(false, emptied);
    EXPECT_EQ(inARow, play(true, emptied));
    EXPECT_GT(inARow.second, 0);
  }
}

}  // namespace
}  // namespace engine::test
