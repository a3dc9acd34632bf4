// The arena's rectangle, read off a level's ground and walls built by hand.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/RigidBody.h"
#include "game/camera/ArenaBounds.h"

TEST(ArenaBoundsTest, TheGroundCutAtTheInnerFacesOfItsBoundaryWalls) {
  // A ground of 30 x 20 off the origin; walls on three sides (the east one well inside the ground's edge),
  // none on the south; a pillar, an inner wall, a lava strip and a vehicle body that must not count.
  engine::Scene scene;
  engine::GameObject& level = scene.CreateObject("Level");
  auto box = [&](const char* name, int layer, engine::Vec3 at, engine::Vec3 size) -> engine::GameObject& {
    engine::GameObject& o = scene.CreateObject(name, &level);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().size = size;
    return o;
  };
  box("Ground", 7, {5, -0.5f, 0}, {30, 1, 20});
  box("North", 0, {5, 0.5f, 9.5f}, {30, 1, 1});
  box("West", 0, {-9.5f, 0.5f, 0}, {1, 1, 20});
  box("East", 0, {16, 0.5f, 0}, {1, 1, 16});
  engine::GameObject& pillar = box("Pillar", 0, {10, 1.5f, -8}, {1, 3, 1});
  box("InnerWall", 0, {5, 0.75f, 2}, {12, 1.5f, 0.6f});
  box("Lava", 12, {5, 0.6f, -9}, {30, 1.2f, 2}).GetComponent<engine::BoxCollider>()->SetTrigger(true);
  engine::GameObject& body = box("Body", 0, {5, 0.5f, -9.5f}, {30, 1, 1});
  body.AddComponent<engine::RigidBody>();
  auto arena = game::ArenaBounds::Of(level);
  ASSERT_TRUE(arena);
  EXPECT_FLOAT_EQ(arena->minX, -9);
  EXPECT_FLOAT_EQ(arena->maxX, 15.5f);
  EXPECT_FLOAT_EQ(arena->minZ, -10);  // the ground's own edge
  EXPECT_FLOAT_EQ(arena->maxZ, 9);
  EXPECT_FALSE(game::ArenaBounds::Of(pillar));  // no ground: nothing
}
