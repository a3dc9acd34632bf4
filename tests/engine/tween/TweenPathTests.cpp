/*
 * Checks the sampled curve behind path tweens and the tween that walks it. TweenPath turns
 * waypoints into samples and maps a fraction of the total length to a point, which is what gives a
 * path tween its constant speed. The direct tests query a path by itself; the walking test plays
 * Tween::Path through a TweenManager and compares the visited positions with an equivalent path
 * built by hand.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"

using namespace engine;
using engine::testing::Step;

namespace {

// Measures to the nearest sample, not to the line between samples, so a caller's tolerance must
// allow for the sample spacing.
float DistanceToSamples(const std::vector<Vec3>& samples, Vec3 p) {
  float best = 1e9f;
  for (Vec3 s : samples) best = std::min(best, Distance(s, p));
  return best;
}

}  // namespace

TEST(TweenPath, CatmullRomPassesThroughEveryWaypoint) {
  std::vector<Vec3> points{{0, 0, 0}, {2, 3, 0}, {5, -1, 1}, {6, 6, 0}};
  TweenPath path(points, PathType::CatmullRom, 5);
  // Four waypoints make three segments of five steps, plus the starting point: 16 samples.
  // Waypoint i therefore sits at index i * 5 and must match exactly.
  ASSERT_EQ(path.Samples().size(), 3u * 5 + 1);
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(path.Samples()[i * 5], points[i]) << i;
  // And it is a curve, not the straight chords.
  EXPECT_GT(path.Length(),
            Distance(points[0], points[1]) + Distance(points[1], points[2]) + Distance(points[2], points[3]));
}

TEST(TweenPath, EqualFractionsAreEqualDistances) {
  // Segments of length 1 and 3: a quarter of the way is the corner.
  TweenPath path({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, PathType::Linear, 10);
  EXPECT_FLOAT_EQ(static_cast<float>(path.Length()), 4);
  EXPECT_EQ(path.PointAt(0.25), (Vec3{1, 0, 0}));
  // Half of length 4 is 2: one unit to the corner, then one unit up the second segment. Fractions
  // outside 0..1 are held at the ends.
  EXPECT_EQ(path.PointAt(0.5), (Vec3{1, 1, 0}));
  EXPECT_EQ(path.PointAt(-1), Vec3::Zero());
  EXPECT_EQ(path.PointAt(2), (Vec3{1, 3, 0}));
}

TEST(TweenPath, RepeatedPointsAndSinglePointsAreHarmless) {
  // A swipe puts the object on its first waypoint before walking the path from there.
  TweenPath repeated({{0, 0, 0}, {0, 0, 0}, {4, 0, 0}}, PathType::CatmullRom, 4);
  for (Vec3 s : repeated.Samples()) EXPECT_GE(s.x, 0) << "the curve doubled back";
  // A length of exactly 4 also rules out any detour caused by the repeated point.
  EXPECT_FLOAT_EQ(static_cast<float>(repeated.Length()), 4);
  TweenPath single({{1, 2, 3}}, PathType::CatmullRom, 4);
  EXPECT_EQ(single.PointAt(0.5), (Vec3{1, 2, 3}));
  EXPECT_THROW(TweenPath({}, PathType::Linear, 1), std::invalid_argument);
  EXPECT_THROW(TweenPath({{0, 0, 0}}, PathType::CatmullRom, 0), std::invalid_argument);
}

TEST(TweenPath, PathTweenWalksFromWhereItStandsAtConstantSpeed) {
  TweenManager tweens;
  Vec3 pos{0, 0, 0};
  std::vector<Vec3> waypoints{{1, 0, 0}, {1, 3, 0}, {4, 3, 0}};
  bool completed = false;
  tweens.Play(Tween::Path(
                  TweenTarget(), [&] { return pos; }, [&](const Vec3& v) { pos = v; }, waypoints, 2.0,
                  PathType::CatmullRom, 20)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { completed = true; }));
  // Begins with the position before the first update, so the first step is measured like the
  // others.
  std::vector<Vec3> visited{pos};
  for (int i = 0; i < 200; ++i) {
    tweens.Update(0.01);
    visited.push_back(pos);
  }
  EXPECT_TRUE(completed);
  EXPECT_EQ(pos, waypoints.back());
  for (Vec3 w : waypoints) EXPECT_LT(DistanceToSamples(visited, w), 0.06f) << w.x << "," << w.y;
  // Steps of equal time cover equal distances (chords cut corners slightly, hence the tolerance).
  TweenPath path({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {4, 3, 0}}, PathType::CatmullRom, 20);
  // The walk takes 2 s in 200 updates of 0.01 s, so a step should cover 1/200 of the length. The
  // comparison path starts with the origin because the tween adds its starting position ahead of
  // the given waypoints.
  float expected = static_cast<float>(path.Length() / 200);
  for (std::size_t i = 1; i < visited.size(); ++i)
    EXPECT_NEAR(Distance(visited[i - 1], visited[i]), expected, expected * 0.05f) << i;
}

// Nothing is played here: an empty waypoint list or zero samples per segment must throw while the
// tween is being built.
TEST(TweenPath, BadPathTweenSettingsFailWhenBuilt) {
  Vec3 pos;
  auto get = [&] { return pos; };
  auto set = [&](const Vec3& v) { pos = v; };
  EXPECT_THROW(Tween::Path(TweenTarget(), get, set, {}, 1.0), std::invalid_argument);
  EXPECT_THROW(Tween::Path(TweenTarget(), get, set, {{1, 0, 0}}, 1.0, PathType::CatmullRom, 0),
               std::invalid_argument);
}
