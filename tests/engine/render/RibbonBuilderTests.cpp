/*
 * Checks the triangles built for strokes and particles, and the burst that produces particles from
 * a seed and an age. The append calls add to vectors the caller owns, so a test either passes
 * fresh ones or counts on what earlier calls left in them. No window or renderer is created; the
 * assertions read the vectors directly.
 */
#include "engine/render/RibbonBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "engine/render/ParticleBurst.h"

namespace engine {
namespace {

TEST(RibbonBuilder, RibbonHasTheLineWidthAndFacesTheCamera) {
  Polyline line;
  line.width = 0.4f;
  line.color = {1, 0, 0, 1};
  // The line bends and leaves the z = 0 plane, and the camera sits off to one side, so the
  // direction across the ribbon differs from point to point.
  line.points = {{0, 0, 0}, {1, 0, 0}, {2, 0.5f, 0}, {3, 0.5f, 1}};
  Vec3 camera{1, 5, -6};
  std::vector<UnlitVertex> vertices;
  std::vector<std::uint32_t> indices;
  RibbonBuilder::AppendPolyline(line, camera, vertices, indices);
  ASSERT_EQ(vertices.size(), 2 * line.points.size());
  // Each point gives a pair of vertices and each gap between points a quad of two triangles: 4
  // points make 8 vertices and 18 indices.
  ASSERT_EQ(indices.size(), 6 * (line.points.size() - 1));
  for (std::size_t i = 0; i < line.points.size(); ++i) {
    SCOPED_TRACE(i);
    // Vertices 2i and 2i + 1 are the ribbon's two edges at point i, so their midpoint must be the
    // point itself.
    Vec3 a = vertices[2 * i].position, b = vertices[2 * i + 1].position;
    Vec3 across = a - b;
    EXPECT_NEAR(across.Length(), line.width, 1e-5f);
    EXPECT_NEAR(Distance((a + b) * 0.5f, line.points[i]), 0.0f, 1e-5f);
    // Flat to the viewer: the width runs across the view direction.
    EXPECT_NEAR(Dot(across.Normalized(), (camera - line.points[i]).Normalized()), 0.0f, 1e-4f);
    EXPECT_EQ(vertices[2 * i].color, line.color);
  }
  for (std::uint32_t index : indices) EXPECT_LT(index, vertices.size());
}

TEST(RibbonBuilder, SharesOneBufferAndSkipsWhatCannotBeDrawn) {
  // The empty, repeated and second lines share these vectors, so the counts below depend on the
  // order of the calls. The dots use their own.
  std::vector<UnlitVertex> vertices;
  std::vector<std::uint32_t> indices;
  Polyline none;
  RibbonBuilder::AppendPolyline(none, {0, 0, -5}, vertices, indices);
  EXPECT_TRUE(vertices.empty());
  // The shortest stroke (one point, or a finger that never moved) is a round dot facing the camera, 1.5
  // widths across, not nothing.
  for (const std::vector<Vec3>& points :
       {std::vector<Vec3>{{0, 0, 0}}, std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}}}) {
    std::vector<UnlitVertex> dot;
    std::vector<std::uint32_t> dotIndices;
    Polyline single;
    single.width = 0.2f;
    single.points = points;
    RibbonBuilder::AppendPolyline(single, {0, 0, -5}, dot, dotIndices);
    ASSERT_EQ(dot.size(), 4u);
    EXPECT_EQ(dotIndices.size(), 6u);
    for (const UnlitVertex& v : dot) {
      EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);  // across the view from (0, 0, -5)
      // 1.5 x 0.2 is 0.3 across, which puts each corner 0.15 from the centre along its larger
      // axis.
      EXPECT_NEAR(std::max(std::fabs(v.position.x), std::fabs(v.position.y)), 0.15f, 1e-5f);
      EXPECT_EQ(std::fabs(v.shape.x), 1.0f);  // a disc, by the particle shader's shape coordinate
    }
  }

  // Repeated points (a finger that did not move) add nothing and leave no degenerate joins.
  Polyline repeated;
  repeated.width = 1;
  repeated.points = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  RibbonBuilder::AppendPolyline(repeated, {0, 0, -5}, vertices, indices);
  // Four points collapse to two distinct ones: two vertex pairs and a single quad.
  ASSERT_EQ(vertices.size(), 4u);
  ASSERT_EQ(indices.size(), 6u);
  for (const UnlitVertex& v : vertices) EXPECT_NEAR(std::fabs(v.position.y), 0.5f, 1e-5f);

  // A second line's indices point at its own vertices, after the first line's.
  Polyline second = repeated;
  RibbonBuilder::AppendPolyline(second, {0, 0, -5}, vertices, indices);
  ASSERT_EQ(indices.size(), 12u);
  // The first line holds vertices 0 to 3; a lower index here would tie the second line to the
  // first one's corners.
  for (std::size_t i = 6; i < 12; ++i) EXPECT_GE(indices[i], 4u);
}

TEST(RibbonBuilder, ParticlesAreSquaresInTheCameraPlane) {
  std::vector<UnlitVertex> vertices;
  std::vector<std::uint32_t> indices;
  Particle p{{1, 2, 3}, 0.5f, {1, 1, 0, 1}};
  // The size is the full side, so 0.5 puts the corners 0.25 either side of the centre along the
  // two axes passed in.
  RibbonBuilder::AppendParticle(p, {1, 0, 0}, {0, 1, 0}, vertices, indices);
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_EQ(indices.size(), 6u);
  for (const UnlitVertex& v : vertices) {
    EXPECT_NEAR(std::fabs(v.position.x - 1), 0.25f, 1e-6f);
    EXPECT_NEAR(std::fabs(v.position.y - 2), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(v.position.z, 3);
    EXPECT_FLOAT_EQ(std::fabs(v.shape.x), 1);
  }
  // Zero alpha appends nothing, so the count stays at the first particle's four.
  Particle invisible{{0, 0, 0}, 0.5f, {1, 1, 1, 0}};
  RibbonBuilder::AppendParticle(invisible, {1, 0, 0}, {0, 1, 0}, vertices, indices);
  EXPECT_EQ(vertices.size(), 4u);
}

TEST(ParticleBurst, SameSeedAndAgeRepeatAndParticlesDieOut) {
  ParticleBurst burst;
  burst.origin = {1, 2, 3};
  burst.count = 20;
  burst.lifetime = 1.0f;
  std::vector<Particle> a, b, start, late, other;
  burst.AppendParticles(0.3f, a);
  burst.AppendParticles(0.3f, b);
  ASSERT_EQ(a.size(), 20u);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].size, b[i].size);
  }
  burst.AppendParticles(0.0f, start);
  for (const Particle& p : start) {
    EXPECT_EQ(p.position, burst.origin);
    EXPECT_FLOAT_EQ(p.size, burst.size);
  }
  burst.AppendParticles(0.9f, late);
  // Particles die at different ages: by 0.9 some are gone although the burst's lifetime of 1 has
  // not run out.
  EXPECT_LT(late.size(), a.size());
  for (const Particle& p : late) EXPECT_LT(p.size, burst.size * 0.5f);
  std::vector<Particle> none;
  // Ages past the lifetime or below zero append nothing.
  burst.AppendParticles(1.01f, none);
  burst.AppendParticles(-0.1f, none);
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(burst.Finished(1.01f));

  burst.seed = 2;
  // Same age as the first call, so only the seed can account for a different position.
  burst.AppendParticles(0.3f, other);
  ASSERT_EQ(other.size(), a.size());
  EXPECT_NE(other[0].position, a[0].position);
}

}  // namespace
}  // namespace engine
