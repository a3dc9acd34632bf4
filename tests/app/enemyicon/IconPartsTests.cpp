// The parts of the enemy icon that need no GL context: the bounds of the meshes, the camera that frames them,
// the matte that makes the background transparent, and where a level keeps its enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/enemyicon/EnemyTree.h"
#include "app/enemyicon/IconFraming.h"
#include "app/enemyicon/IconMatte.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/core/LevelPrefab.h"
#include "tests/support/ViewCamera.h"

namespace enemyicon {
namespace {

using engine::MeshInstance;
using engine::MeshKind;
using engine::Quat;
using engine::Vec3;

// Checks each step of making an enemy icon against numbers worked out by hand. MeshBounds boxes
// one mesh, FrameMeshes places a camera around a list of them, Matte works out alpha from the same
// picture over black and over white, and Downsample shrinks the result. FindLevelEnemy picks the
// object in a level to be drawn. The framing test measures its picture with MeshBounds, so when
// the bounds test fails too, start there.
TEST(IconFraming, MeshBoundsAreTheDrawnShapeScaledThenTurned) {
  struct Case {
    const char* what;
    MeshInstance mesh;
    Vec3 half;
  };
  // Each half extent is the unit shape's, times the scale, then turned. The box at 45 degrees
  // reaches 0.5 * cos 45 + 0.5 * sin 45 = 0.7071 along x and z. The wheel has halves 0.45, 0.12,
  // 0.45, and 90 degrees about z swaps its x and y. A capsule is two units tall before scaling, so
  // a y scale of 1 gives a half of 1.
  const Case cases[] = {
      {"stretched sphere", {MeshKind::Sphere, {1, 2, 3}, {}, {1, 2, 3}, {}}, {0.5f, 1, 1.5f}},
      {"turned ball", {MeshKind::Sphere, {}, Quat::Euler(30, 40, 50), {2, 2, 2}, {}}, {1, 1, 1}},
      {"box turned 45 degrees",
       {MeshKind::Box, {}, Quat::Euler(0, 45, 0), {1, 1, 1}, {}},
       {0.7071f, 0.5f, 0.7071f}},
      {"wheel on its side",
       {MeshKind::Cylinder, {}, Quat::Euler(0, 0, 90), {0.9f, 0.24f, 0.9f}, {}},
       {0.12f, 0.45f, 0.45f}},
      {"upright capsule", {MeshKind::Capsule, {}, {}, {0.5f, 1, 0.5f}, {}}, {0.25f, 1, 0.25f}},
      {"plane", {MeshKind::Plane, {}, {}, {4, 1, 2}, {}}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    Box b = MeshBounds(c.mesh);
    Vec3 half = (b.max - b.min) * 0.5f, mid = (b.max + b.min) * 0.5f;
    EXPECT_NEAR(half.x, c.half.x, 1e-4f) << c.what;
    EXPECT_NEAR(half.y, c.half.y, 1e-4f) << c.what;
    EXPECT_NEAR(half.z, c.half.z, 1e-4f) << c.what;
    // The box has to stay centred on the mesh position. The stretched sphere tests this away from
    // the origin, at (1, 2, 3).
    EXPECT_NEAR((mid - c.mesh.position).Length(), 0, 1e-5f) << c.what;
  }
}

TEST(IconFraming, TheVehicleFillsThePictureSeenFromTheFrontSideAndAbove) {
  // A small vehicle standing away from the origin: body, weapon in front, four wheels on their sides.
  const Vec3 at{5, 0.3f, -3};
  std::vector<MeshInstance> meshes = {
      {MeshKind::Box, at + Vec3{0, 1.25f, 0}, {}, {0.6f, 0.5f, 1.1f}, {}},
      {MeshKind::Box, at + Vec3{0, 1.25f, 0.8f}, {}, {0.3f, 0.3f, 0.5f}, {}},
  };
  for (float x : {-0.4f, 0.4f})
    for (float z : {-1.15f, 1.15f})
      meshes.push_back(
          {MeshKind::Cylinder, at + Vec3{x, 0.45f, z}, Quat::Euler(0, 0, 90), {0.9f, 0.24f, 0.9f}, {}});
  const Framing framing;

  for (float aspect : {1.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(aspect);
    const engine::Vec2 screen{200 * aspect, 200};
    engine::CameraView view = FrameMeshes(meshes, aspect, framing);
    const support::ViewCamera camera(view, screen);
    // Starts inverted, so the first corner sets both ends of the range.
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const MeshInstance& m : meshes) {
      Box b = MeshBounds(m);
      // The three bits of k choose min or max per axis: k = 5 is max x, min y, max z.
      for (int k = 0; k < 8; ++k) {
        Vec3 corner{k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z};
        engine::Vec2 px = camera.Pixel(corner);
        lo[0] = std::min(lo[0], px.x), hi[0] = std::max(hi[0], px.x);
        lo[1] = std::min(lo[1], px.y), hi[1] = std::max(hi[1], px.y);
      }
    }
    const float size[2] = {screen.x, screen.y};
    float tightest = 0;
    for (int axis = 0; axis < 2; ++axis) {
      // The unused share is split between both sides: a fill of 0.9 on 200 pixels would leave 10
      // on each. The checks below allow half a pixel of error.
      const float margin = (1 - framing.fill) * 0.5f * size[axis];
      EXPECT_GE(lo[axis], margin - 0.5f) << "axis " << axis;
      EXPECT_LE(hi[axis], size[axis] - margin + 0.5f) << "axis " << axis;
      EXPECT_NEAR((lo[axis] + hi[axis]) * 0.5f, size[axis] * 0.5f, 0.02f * size[axis])
          << "centred, axis " << axis;
      tightest = std::max(tightest, (hi[axis] - lo[axis]) / size[axis]);
    }
    // The margin checks alone would pass for a camera much too far away. Requiring the fuller axis
    // to reach the fill pins the distance, while the other axis may stay looser.
    EXPECT_NEAR(tightest, framing.fill, 0.005f) << "as close as the picture allows";

    // In front (+z), on the +x side and above, looking down at the vehicle.
    Vec3 fromVehicle = view.position - (at + Vec3{0, 0.9f, 0});
    EXPECT_GT(fromVehicle.z, 0);
    EXPECT_GT(fromVehicle.x, 0);
    EXPECT_GT(fromVehicle.y, 0);
    Vec3 forward = view.rotation * Vec3::Forward();
    // A forward vector of length 1 has the sine of its downward pitch in -y, so asin gives the
    // angle to compare with fromAboveDeg.
    EXPECT_NEAR(std::asin(-forward.y) * engine::Rad2Deg, framing.fromAboveDeg, 0.01f);
    EXPECT_LT(view.nearPlane, view.farPlane);
  }
}

TEST(IconMatte, CoverageComesFromTheBackgroundShowingThrough) {
  // Per pixel: solid paint, bare background, paint half over the background, and one a rounding step off.
  const engine::Image overBlack{4, 1, {200, 30, 40, 255, 0, 0, 0, 255, 100, 15, 20, 255, 0, 1, 0, 255}};
  // Alpha is 255 minus the gap between the two pictures. For the half-covered pixel 227 - 100 =
  // 127, so alpha is 128, and dividing the black picture's red by that coverage gives 100 * 255 /
  // 128 = 199. The last pixel's channels differ by 255, 254 and 254, which must still count as
  // fully clear.
  const engine::Image overWhite{
      4, 1, {200, 30, 40, 255, 255, 255, 255, 255, 227, 142, 147, 255, 255, 255, 254, 255}};
  engine::Image out = Matte(overBlack, overWhite);
  ASSERT_EQ(out.rgba.size(), 16u);
  EXPECT_EQ(std::vector<std::uint8_t>(out.rgba.begin(), out.rgba.begin() + 4),
            (std::vector<std::uint8_t>{200, 30, 40, 255}));
  EXPECT_EQ(out.rgba[7], 0) << "background";
  EXPECT_EQ(out.rgba[11], 128);
  EXPECT_NEAR(out.rgba[8], 199, 1) << "the paint's own colour, not darkened by the black under it";
  EXPECT_NEAR(out.rgba[9], 30, 1);
  EXPECT_EQ(out.rgba[15], 0) << "a one-step difference on some channels is still background";

  // Pictures of different sizes cannot be compared pixel by pixel, so they are refused.
  EXPECT_THROW(Matte(overBlack, engine::Image{2, 1, std::vector<std::uint8_t>(8)}), std::invalid_argument);
}

TEST(IconMatte, ScalingDownAveragesCoverageAndKeepsEdgesTheirOwnColour) {
  // Two 2x2 blocks: one red pixel beside three clear ones, and a solid block of two colours.
  engine::Image big{4, 2, {200, 0, 0, 255, 9, 9, 9, 0, 0, 100, 0, 255, 0, 200, 0, 255,  //
                           9,   9, 9, 0,   9, 9, 9, 0, 0, 100, 0, 255, 0, 200, 0, 255}};
  // Colours are weighted by alpha. The left block has one opaque pixel in four, giving alpha 255 /
  // 4 = 64 and a red of 200, where a plain average would mix in the clear pixels' 9s and give 57.
  // The right block is opaque, so its green is (100 + 200) / 2 = 150.
  engine::Image small = Downsample(big, 2);
  ASSERT_EQ(small.width, 2);
  ASSERT_EQ(small.height, 1);
  EXPECT_EQ(small.rgba, (std::vector<std::uint8_t>{200, 0, 0, 64, 0, 150, 0, 255}));
  // Neither 4 nor 2 divides by 3, so no whole blocks would cover the picture.
  EXPECT_THROW(Downsample(big, 3), std::invalid_argument);
}

// An empty component is enough, because the test registers it under the name in EnemyComponent and
// nothing reads data from it.
struct EnemyMarker : engine::Component {};

TEST(EnemyTree, ALevelsEnemyIsTheWholeVehicleAroundTheFirstEnemyMarker) {
  engine::ComponentRegistry::Register<EnemyMarker>(std::string(EnemyComponent));
  engine::Scene scene;
  engine::GameObject& level = scene.CreateObject("Level");
  level.AddComponent<game::LevelPrefab>();
  scene.CreateObject("Ground", &level);
  engine::GameObject& convoy = scene.CreateObject("Convoy", &level);
  engine::GameObject& scout = scene.CreateObject("Scout", &convoy);
  scout.SetActive(false);  // waiting for the launch
  engine::GameObject& hull = scene.CreateObject("Hull", &scout);
  hull.AddComponent<EnemyMarker>();
  scene.CreateObject("Second", &level).AddComponent<EnemyMarker>();

  EXPECT_TRUE(IsLevel(level));
  EXPECT_FALSE(IsLevel(convoy));
  // The marker sits two levels below the convoy. The vehicle is the level's direct child that
  // contains it, while marked is the object carrying the component. The inactive scout in between
  // must not hide it.
  LevelEnemy enemy = FindLevelEnemy(level);
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy.vehicle, &convoy);
  EXPECT_EQ(enemy.marked, &hull);

  scene.DestroyImmediate(&convoy);
  // With the convoy gone the search moves on to the next marker, which here sits on a direct child
  // of the level.
  EXPECT_EQ(FindLevelEnemy(level).vehicle, scene.Find("Level/Second"));
  scene.DestroyImmediate(scene.Find("Level/Second"));
  EXPECT_FALSE(FindLevelEnemy(level));
}

}  // namespace
}  // namespace enemyicon
