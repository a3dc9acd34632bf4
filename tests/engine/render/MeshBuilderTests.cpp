#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// Every renderer mesh: unit normals, triangles wound the way their normals face, normals pointing away from
// the mesh's centre line, and the size MeshKind documents.
TEST(MeshBuilder, EveryKindIsClosedOutwardAndUnitSized) {
  struct Case {
    MeshKind kind;
    const char* name;
    Vec3 halfExtent;
  };
  const Case cases[] = {
      {MeshKind::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
      {MeshKind::Box, "box", {0.5f, 0.5f, 0.5f}},
      {MeshKind::Cylinder, "cylinder", {0.5f, 0.5f, 0.5f}},
      {MeshKind::Capsule, "capsule", {0.5f, 1.0f, 0.5f}},
      {MeshKind::Plane, "plane", {0.5f, 0.0f, 0.5f}},
  };
  for (int detail = 0; detail < MeshDetailCount; ++detail) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " at detail " << detail);
      MeshData mesh = MeshBuilder::Build(c.kind, static_cast<MeshDetail>(detail));
      ASSERT_FALSE(mesh.indices.empty());
      ASSERT_EQ(mesh.indices.size() % 3, 0u);
      Vec3 maxSeen;
      for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-5f);
        maxSeen = {std::max(maxSeen.x, std::fabs(v.position.x)), std::max(maxSeen.y, std::fabs(v.position.y)),
                   std::max(maxSeen.z, std::fabs(v.position.z))};
        // Outward: away from the y axis on round sides, away from the centre on caps and faces.
        Vec3 capsuleCore{0, std::clamp(v.position.y, -0.5f, 0.5f), 0};
        Vec3 fromAxis = c.kind == MeshKind::Box || c.kind == MeshKind::Plane ? v.position
                        : std::fabs(v.normal.y) > 0.999f                     ? Vec3{0, v.position.y, 0}
                        : c.kind == MeshKind::Capsule                        ? v.position - capsuleCore
                        : c.kind == MeshKind::Cylinder ? Vec3{v.position.x, 0, v.position.z}
                                                       : v.position;
        if (c.kind != MeshKind::Plane) {
          EXPECT_GT(Dot(fromAxis, v.normal), 0.0f);
        }
      }
      EXPECT_NEAR(maxSeen.x, c.halfExtent.x, 1e-5f);
      EXPECT_NEAR(maxSeen.y, c.halfExtent.y, 1e-5f);
      EXPECT_NEAR(maxSeen.z, c.halfExtent.z, 1e-5f);
      int badWinding = 0;
      for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
        const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
        const MeshVertex& d = mesh.vertices.at(mesh.indices[i + 2]);
        Vec3 face = Cross(b.position - a.position, d.position - a.position);
        if (Dot(face, a.normal + b.normal + d.normal) <= 0.0f) ++badWinding;
      }
      EXPECT_EQ(badWinding, 0);
    }
  }
}

TEST(MeshBuilder, VertexAndTriangleCounts) {
  // Sphere: a (segments + 1) x (rings + 1) grid; the pole rows lose one triangle per quad.
  MeshData sphere = MeshBuilder::Sphere(8, 4);
  EXPECT_EQ(sphere.vertices.size(), 9u * 5u);
  EXPECT_EQ(sphere.indices.size() / 3, 8u * 4u * 2u - 2u * 8u);
  MeshData box = MeshBuilder::Box();
  EXPECT_EQ(box.vertices.size(), 24u);
  EXPECT_EQ(box.indices.size(), 36u);
  // Cylinder: side band, plus a centre and a ring for each cap.
  MeshData cylinder = MeshBuilder::Cylinder(10);
  EXPECT_EQ(cylinder.vertices.size(), 2u * 11u + 2u * 12u);
  EXPECT_EQ(cylinder.indices.size() / 3, 10u * 2u + 2u * 10u);
  MeshData capsule = MeshBuilder::Capsule(6, 3);
  EXPECT_EQ(capsule.vertices.size(), 7u * 8u);
  MeshData plane = MeshBuilder::Plane();
  EXPECT_EQ(plane.vertices.size(), 4u);
  EXPECT_EQ(plane.indices.size(), 6u);
  // Tessellation requests below the minimum are raised, not turned into empty meshes.
  EXPECT_FALSE(MeshBuilder::Sphere(0, 0).indices.empty());
}

TEST(MeshBuilder, SmallOnScreenMeansFewerVertices) {
  EXPECT_EQ(MeshBuilder::DetailFor(10), MeshDetail::Low);
  EXPECT_EQ(MeshBuilder::DetailFor(100), MeshDetail::Medium);
  EXPECT_EQ(MeshBuilder::DetailFor(2000), MeshDetail::High);
  std::size_t low = MeshBuilder::Build(MeshKind::Sphere, MeshDetail::Low).vertices.size();
  std::size_t medium = MeshBuilder::Build(MeshKind::Sphere, MeshDetail::Medium).vertices.size();
  std::size_t high = MeshBuilder::Build(MeshKind::Sphere, MeshDetail::High).vertices.size();
  EXPECT_LT(low, medium);
  EXPECT_LT(medium, high);
  EXPECT_EQ(MeshBuilder::Build(MeshKind::Box, MeshDetail::Low).vertices.size(), 24u);
}

}  // namespace
}  // namespace engine
