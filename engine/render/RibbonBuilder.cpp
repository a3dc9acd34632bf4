/*
 * Widens each polyline into a strip of triangles and each particle into a quad, appended to the
 * caller's arrays. Both methods take the vertex count as their base before pushing, so indices
 * hold when many shapes share one buffer. A line left with one distinct point is handed to
 * AppendParticle.
 */
#include "engine/render/RibbonBuilder.h"

#include <cmath>

namespace engine {

void RibbonBuilder::AppendPolyline(const Polyline& line, Vec3 cameraPosition,
                                   std::vector<UnlitVertex>& vertices, std::vector<std::uint32_t>& indices) {
  if (line.points.empty() || line.width <= 0.0f) return;
  std::vector<Vec3> pts;
  pts.reserve(line.points.size());
  float minGap = line.width * 1e-3f;
  for (const Vec3& p : line.points) {
    // The gap is measured from the last point kept, so a run of tiny steps still yields a point
    // once it adds up. The first point is kept in any case, so pts[0] exists below.
    if (pts.empty() || (p - pts.back()).SqrLength() > minGap * minGap) pts.push_back(p);
  }
  if (pts.size() < 2) {
    // A dot facing the camera: any two axes across the view will do, a disc looks the same either way.
    Vec3 toCamera = (cameraPosition - pts[0]).Normalized();
    Vec3 across = Cross(toCamera, std::fabs(toCamera.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}).Normalized();
    AppendParticle({pts[0], line.width * 1.5f, line.color}, across, Cross(toCamera, across), vertices,
                   indices);
    return;
  }

  float half = line.width * 0.5f;
  Vec3 lastSide{0, 1, 0};
  auto base = static_cast<std::uint32_t>(vertices.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // Interior directions are made unit length before adding, so a long segment does not outweigh
    // a short one: a turn from +x to +y gives (1, 1, 0).
    Vec3 tangent = i == 0 ? pts[1] - pts[0]
                   : i + 1 == pts.size()
                       ? pts[i] - pts[i - 1]
                       : (pts[i] - pts[i - 1]).Normalized() + (pts[i + 1] - pts[i]).Normalized();
    Vec3 toCamera = cameraPosition - pts[i];
    Vec3 side = Cross(tangent, toCamera).Normalized();
    // Looking straight along the line (or a U-turn) leaves no defined side; keep the previous one.
    if (side.SqrLength() < 0.5f) side = lastSide;
    lastSide = side;
    vertices.push_back({pts[i] + side * half, {0, 0}, line.color});
    vertices.push_back({pts[i] - side * half, {0, 0}, line.color});
  }
  for (std::uint32_t s = 0; s + 1 < pts.size(); ++s) {
    // With base 10, segment 1 has a = 12 and yields triangles 12, 13, 15 and 12, 15, 14.
    std::uint32_t a = base + 2 * s;
    indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

void RibbonBuilder::AppendParticle(const Particle& particle, Vec3 cameraRight, Vec3 cameraUp,
                                   std::vector<UnlitVertex>& vertices, std::vector<std::uint32_t>& indices) {
  if (particle.size <= 0.0f || particle.color.a <= 0.0f) return;
  float half = particle.size * 0.5f;
  auto base = static_cast<std::uint32_t>(vertices.size());
  const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (Vec2 c : corners) {
    vertices.push_back(
        {particle.position + cameraRight * (c.x * half) + cameraUp * (c.y * half), c, particle.color});
  }
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace engine
