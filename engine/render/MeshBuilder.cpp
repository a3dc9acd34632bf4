#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Index = std::uint32_t;

// Adds the quad a-b-c-d (counter-clockwise seen from outside, by the Cross rule) as two triangles, leaving
// out a triangle whose corners coincide (the pole rows of a sphere).
void AddQuad(MeshData& mesh, Index a, Index b, Index c, Index d) {
  auto add = [&](Index i, Index j, Index k) {
    const Vec3& p = mesh.vertices[i].position;
    const Vec3& q = mesh.vertices[j].position;
    const Vec3& r = mesh.vertices[k].position;
    if (Cross(q - p, r - p).SqrLength() < 1e-14f) return;
    mesh.indices.insert(mesh.indices.end(), {i, j, k});
  };
  add(a, b, c);
  add(a, c, d);
}

// Rows of rings around the y axis, joined into quads. Each row: its height, radius and the normal's y part
// and radial part. Shared by the sphere and the capsule.
struct Row {
  float y, radius, normalY, normalRadial;
};

MeshData Lathe(const std::vector<Row>& rows, int segments) {
  MeshData mesh;
  int columns = segments + 1;  // a seam column repeats the first, so each column's angle is its own
  for (const Row& row : rows) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
      float cx = std::cos(a), cz = std::sin(a);
      mesh.vertices.push_back({{row.radius * cx, row.y, row.radius * cz},
                               Vec3{row.normalRadial * cx, row.normalY, row.normalRadial * cz}.Normalized()});
    }
  }
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      Index top = static_cast<Index>(r * static_cast<std::size_t>(columns) + static_cast<std::size_t>(s));
      Index bottom = top + static_cast<Index>(columns);
      // Angle grows from +x towards +z; seen from outside this order runs counter-clockwise by the Cross
      // rule.
      AddQuad(mesh, top, top + 1, bottom + 1, bottom);
    }
  }
  return mesh;
}

void AddDisc(MeshData& mesh, float y, float radius, int segments, bool facingUp) {
  Vec3 normal{0, facingUp ? 1.0f : -1.0f, 0};
  Index centre = static_cast<Index>(mesh.vertices.size());
  mesh.vertices.push_back({{0, y, 0}, normal});
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
    mesh.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, normal});
  }
  for (int s = 0; s < segments; ++s) {
    Index i = centre + 1 + static_cast<Index>(s);
    if (facingUp) {
      mesh.indices.insert(mesh.indices.end(), {centre, i + 1, i});
    } else {
      mesh.indices.insert(mesh.indices.end(), {centre, i, i + 1});
    }
  }
}

}  // namespace

MeshData MeshBuilder::Build(MeshKind kind, MeshDetail detail) {
  // Segments around: enough that the outline's facets stay under about two pixels at the sizes DetailFor
  // picks. Multiples of four put vertices on the axes, so every level has exactly the documented size.
  // llvmpipe shades vertices on the calling thread, so a sphere costs what its vertices cost: keep them few.
  int segments = detail == MeshDetail::Low ? 12 : detail == MeshDetail::Medium ? 20 : 40;
  switch (kind) {
    case MeshKind::Sphere:
      return Sphere(segments, segments / 2);
    case MeshKind::Box:
      return Box();
    case MeshKind::Cylinder:
      return Cylinder(segments);
    case MeshKind::Capsule:
      return Capsule(segments, segments / 4);
    case MeshKind::Plane:
      return Plane();
  }
  return {};
}

MeshDetail MeshBuilder::DetailFor(float diameterPixels) {
  if (diameterPixels < 64.0f) return MeshDetail::Low;
  if (diameterPixels < 200.0f) return MeshDetail::Medium;
  return MeshDetail::High;
}

MeshData MeshBuilder::Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Row> rows;
  for (int r = 0; r <= rings; ++r) {
    float polar = Pi * static_cast<float>(r) / static_cast<float>(rings);
    float y = std::cos(polar), radial = std::sin(polar);
    rows.push_back({0.5f * y, 0.5f * radial, y, radial});
  }
  return Lathe(rows, segments);
}

MeshData MeshBuilder::Capsule(int segments, int hemisphereRings) {
  segments = std::max(segments, 3);
  hemisphereRings = std::max(hemisphereRings, 1);
  std::vector<Row> rows;
  // Top hemisphere down to its equator (raised by 0.5), then the bottom one from its equator (lowered by
  // 0.5): the two equator rows share normals, so the band between them is the straight part.
  for (int half = 0; half < 2; ++half) {
    for (int r = 0; r <= hemisphereRings; ++r) {
      int step = half == 0 ? r : hemisphereRings + r;
      float polar = Pi * static_cast<float>(step) / static_cast<float>(2 * hemisphereRings);
      float y = std::cos(polar), radial = std::sin(polar);
      rows.push_back({0.5f * y + (half == 0 ? 0.5f : -0.5f), 0.5f * radial, y, radial});
    }
  }
  return Lathe(rows, segments);
}

MeshData MeshBuilder::Cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData mesh = Lathe({{0.5f, 0.5f, 0.0f, 1.0f}, {-0.5f, 0.5f, 0.0f, 1.0f}}, segments);
  AddDisc(mesh, 0.5f, 0.5f, segments, true);
  AddDisc(mesh, -0.5f, 0.5f, segments, false);
  return mesh;
}

MeshData MeshBuilder::Box() {
  MeshData mesh;
  // Each face: its normal and two edge directions u, v with Cross(u, v) == normal.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : faces) {
    Vec3 n = f[0], u = f[1], v = f[2];
    Index base = static_cast<Index>(mesh.vertices.size());
    for (Vec3 corner : {n * 0.5f - u * 0.5f - v * 0.5f, n * 0.5f + u * 0.5f - v * 0.5f,
                        n * 0.5f + u * 0.5f + v * 0.5f, n * 0.5f - u * 0.5f + v * 0.5f}) {
      mesh.vertices.push_back({corner, n});
    }
    AddQuad(mesh, base, base + 1, base + 2, base + 3);
  }
  return mesh;
}

MeshData MeshBuilder::Plane() {
  MeshData mesh;
  Vec3 up{0, 1, 0};
  for (Vec3 corner :
       {Vec3{-0.5f, 0, -0.5f}, Vec3{-0.5f, 0, 0.5f}, Vec3{0.5f, 0, 0.5f}, Vec3{0.5f, 0, -0.5f}}) {
    mesh.vertices.push_back({corner, up});
  }
  AddQuad(mesh, 0, 1, 2, 3);
  return mesh;
}

}  // namespace engine
