#include "app/enemyicon/IconFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace enemyicon {

using engine::Vec3;

namespace {

float Component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

Box MeshBounds(const engine::MeshInstance& mesh) {
  // The mesh is M = R * diag(scale) applied to a unit shape; along world axis i each part of the shape
  // reaches as far as row i of M lets it.
  const Vec3 col[3] = {mesh.rotation * Vec3{mesh.scale.x, 0, 0}, mesh.rotation * Vec3{0, mesh.scale.y, 0},
                       mesh.rotation * Vec3{0, 0, mesh.scale.z}};
  Vec3 half;
  for (int i = 0; i < 3; ++i) {
    float mx = std::fabs(Component(col[0], i)), my = std::fabs(Component(col[1], i)),
          mz = std::fabs(Component(col[2], i));
    float reach = 0;
    switch (mesh.kind) {
      case engine::MeshKind::Sphere:
        reach = 0.5f * std::sqrt(mx * mx + my * my + mz * mz);
        break;
      case engine::MeshKind::Box:
        reach = 0.5f * (mx + my + mz);
        break;
      case engine::MeshKind::Plane:
        reach = 0.5f * (mx + mz);
        break;
      // A disc of diameter 1 swept along y over a height of 1.
      case engine::MeshKind::Cylinder:
        reach = 0.5f * (std::sqrt(mx * mx + mz * mz) + my);
        break;
      // A ball of diameter 1 swept along y from -0.5 to 0.5.
      case engine::MeshKind::Capsule:
        reach = 0.5f * (std::sqrt(mx * mx + my * my + mz * mz) + my);
        break;
    }
    (i == 0 ? half.x : i == 1 ? half.y : half.z) = reach;
  }
  return {mesh.position - half, mesh.position + half};
}

engine::CameraView FrameMeshes(const std::vector<engine::MeshInstance>& meshes, float aspect,
                               const Framing& framing) {
  if (meshes.empty()) throw std::invalid_argument("FrameMeshes: nothing to frame");
  std::vector<Vec3> corners;
  Box all = MeshBounds(meshes.front());
  for (const auto& m : meshes) {
    Box b = MeshBounds(m);
    for (int k = 0; k < 8; ++k)
      corners.push_back({k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z});
    all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y), std::min(all.min.z, b.min.z)};
    all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y), std::max(all.max.z, b.max.z)};
  }
  const Vec3 centre = (all.min + all.max) * 0.5f;

  const float yaw = framing.fromFrontDeg * engine::Deg2Rad, pitch = framing.fromAboveDeg * engine::Deg2Rad;
  const Vec3 towardsCamera{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
  engine::CameraView view;
  view.rotation = engine::LookRotation(-towardsCamera);
  view.fovY = framing.fovYDeg;
  const Vec3 right = view.rotation * Vec3::Right(), up = view.rotation * Vec3::Up(),
             forward = view.rotation * Vec3::Forward();

  // With the camera at centre - forward * d + right * sx + up * sy, a corner at (a, b, z) in the camera's
  // axes (from the centre) is inside the fill margin when |a - sx| <= kx (z + d), and likewise for b. The
  // smallest d that leaves some sx (and sy) for every corner at once follows directly.
  const float ky = std::tan(view.fovY * 0.5f * engine::Deg2Rad) * framing.fill, kx = ky * aspect;
  constexpr float Inf = std::numeric_limits<float>::infinity();
  std::vector<Vec3> local;  // (a, b, z)
  float hiX = -Inf, loX = Inf, hiY = -Inf, loY = Inf, nearest = Inf;
  for (Vec3 c : corners) {
    Vec3 p = c - centre;
    Vec3 l{engine::Dot(p, right), engine::Dot(p, up), engine::Dot(p, forward)};
    local.push_back(l);
    hiX = std::max(hiX, l.x - kx * l.z), loX = std::min(loX, l.x + kx * l.z);
    hiY = std::max(hiY, l.y - ky * l.z), loY = std::min(loY, l.y + ky * l.z);
    nearest = std::min(nearest, l.z);
  }
  const float distance = std::max({(hiX - loX) / (2 * kx), (hiY - loY) / (2 * ky), 0.05f - nearest});
  // Within the shifts that keep every corner inside, the one whose picture is centred: the projected extremes
  // move monotonically with the shift, so halving the range finds it.
  auto centredShift = [&](float Vec3::*axis, float lo, float hi) {
    for (int i = 0; i < 40; ++i) {
      float mid = (lo + hi) * 0.5f, least = Inf, most = -Inf;
      for (Vec3 l : local) {
        float u = (l.*axis - mid) / (l.z + distance);
        least = std::min(least, u), most = std::max(most, u);
      }
      (least + most > 0 ? lo : hi) = mid;
    }
    return (lo + hi) * 0.5f;
  };
  const float sx = centredShift(&Vec3::x, hiX - kx * distance, loX + kx * distance);
  const float sy = centredShift(&Vec3::y, hiY - ky * distance, loY + ky * distance);
  view.position = centre - forward * distance + right * sx + up * sy;

  float closest = Inf, farthest = 0;
  for (Vec3 c : corners) {
    float depth = engine::Dot(c - view.position, forward);
    closest = std::min(closest, depth), farthest = std::max(farthest, depth);
  }
  view.nearPlane = std::max(0.01f, closest * 0.5f);
  view.farPlane = farthest * 2 + 1;
  return view;
}

}  // namespace enemyicon
