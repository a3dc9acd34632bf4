// Layer matrix: authored JSON, its errors, and the filtering it drives at run time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsError.h"
#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// Checks how pairs of layers are excluded from contact, first as data and then in a running world.
// JSON is turned into a LayerMatrix directly or loaded into a PhysicsWorld, where a refused load
// must leave the current matrix as it was. The later tests step a world and judge the filter by
// its effects: whether a ball rests on the floor or falls through it, and whether two overlapping
// triggers report each other. The floor sits on GroundLayer (7), so ignoring 7 is what lets a ball
// drop.
TEST(PhysicsLayers, MatrixLoadsFromJsonBothWays) {
  auto m =
      LayerMatrix::FromJson(nlohmann::json::parse(R"({"ignore": {"9": [8, 9], "10": [11]}})"), "layers.json");
  EXPECT_FALSE(m.Collides(9, 8));
  EXPECT_FALSE(m.Collides(8, 9));
  EXPECT_FALSE(m.Collides(9, 9));
  EXPECT_FALSE(m.Collides(11, 10));
  // 9 and 10 are both keys but neither lists the other, so the pair still collides.
  EXPECT_TRUE(m.Collides(9, 10));
  EXPECT_TRUE(m.Collides(7, 7));
  EXPECT_EQ(LayerMatrix::FromJson(m.ToJson(), "round trip"), m);
  EXPECT_EQ(LayerMatrix::FromJson(nlohmann::json::object(), "empty"), LayerMatrix{});
}

TEST(PhysicsLayers, BrokenMatrixNamesFileAndField) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Each text is valid JSON, so the error has to come from the matrix loader. The expected string
  // is searched for inside the message; list positions count from 0, so the "x" in [8, "x"] is
  // reported as ignore.9[1].
  const std::vector<Case> cases = {
      {R"([1, 2])", "layers.json: the layer matrix"},
      {R"({"ignores": {}})", "layers.json: ignores"},
      {R"({"ignore": [[1, 2]]})", "layers.json: ignore:"},
      {R"({"ignore": {"nine": [1]}})", "layers.json: ignore.nine"},
      {R"({"ignore": {"32": [1]}})", "layers.json: ignore.32"},
      {R"({"ignore": {"9": 8}})", "layers.json: ignore.9"},
      {R"({"ignore": {"9": [8, "x"]}})", "layers.json: ignore.9[1]"},
      {R"({"ignore": {"9": [8, 40]}})", "layers.json: ignore.9[1]"},
      {R"({"ignore": {"9": [1.5]}})", "layers.json: ignore.9[0]"},
  };
  PhysicsWorld world;
  // Makes the matrix differ from the default, so a failed load that reset it would be noticed as
  // well as one that half applied.
  world.SetLayerCollision(1, 2, false);
  const LayerMatrix before = world.GetLayerMatrix();
  for (const Case& c : cases) {
    try {
      world.LoadLayerMatrix(nlohmann::json::parse(c.json), "layers.json");
      ADD_FAILURE() << c.json << ": accepted";
    } catch (const PhysicsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << c.json << " -> " << e.what();
    }
    EXPECT_EQ(world.GetLayerMatrix(), before) << c.json;
  }
}

TEST(PhysicsLayers, MatrixDecidesWhatMeets) {
  for (bool cut : {false, true}) {
    PhysicsTestContext ctx;
    if (cut) {
      ctx.world.LoadLayerMatrix(nlohmann::json::parse(R"({"ignore": {"9": [7]}})"), "test");
    }
    BodyId onPlayerLayer = ctx.AddSphere({0, 1, 0}, 0.25f, 1, false, false, 9);
    BodyId onOtherLayer = ctx.AddSphere({2, 1, 0}, 0.25f, 1, false, false, 10);
    ctx.StepSeconds(1.5f);
    // Without the cut the ball stops at 0.25; with it, 1.5 s of free fall is about 11 m, far below
    // -1. The comparison must therefore equal cut in both rounds.
    EXPECT_EQ(ctx.world.GetPose(onPlayerLayer).position.y < -1.0f, cut);
    EXPECT_NEAR(ctx.world.GetPose(onOtherLayer).position.y, 0.25f, 0.01f);
  }
}

TEST(PhysicsLayers, ChangesAtRunTimeTakeEffect) {
  PhysicsTestContext ctx;
  ctx.world.SetLayerCollision(GroundLayer, 9, false);
  BodyId ball = ctx.AddSphere({0, 0.25f, 0}, 0.25f, 1, false, false, 8);
  BodyId t1 = ctx.AddSphere({3, 1, 0}, 0.3f, 1, true, true, 9);
  BodyId t2 = ctx.AddSphere({3.4f, 1, 0}, 0.3f, 1, true, true, 10);
  ctx.world.SetLayerCollision(9, 10, false);
  ctx.StepSeconds(3.0f);
  ASSERT_NEAR(ctx.world.GetPose(ball).position.y, 0.25f, 0.01f);
  ASSERT_FALSE(ctx.world.IsAwake(ball));
  EXPECT_TRUE(ctx.Events(ContactKind::TriggerBegin, t1, t2).empty());

  ctx.world.SetLayer(ball, 9);  // a sleeping body moved onto a layer that skips the ground falls through
  // t1 and t2 have overlapped since they were added and do not move, so their begin must come from
  // the matrix change alone.
  ctx.world.SetLayerCollision(9, 10, true);
  ctx.StepSeconds(1.0f);
  EXPECT_LT(ctx.world.GetPose(ball).position.y, -1.0f);
  EXPECT_EQ(ctx.Events(ContactKind::CollisionEnd, ball, ctx.floor).size(), 1u);
  EXPECT_EQ(ctx.Events(ContactKind::TriggerBegin, t1, t2).size(), 1u);
}

}  // namespace
}  // namespace engine::test
