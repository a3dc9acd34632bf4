#include "engine/render/CameraProjection.h"

#include <cmath>

namespace engine {

Mat4 ViewMatrix(const CameraView& camera) {
  Vec3 right = camera.rotation * Vec3::Right();
  Vec3 up = camera.rotation * Vec3::Up();
  Vec3 forward = camera.rotation * Vec3::Forward();
  // Rows are the camera axes (the inverse rotation); the forward row is negated because GL looks down -z.
  Vec3 rows[3] = {right, up, -forward};
  Mat4 v;
  for (int r = 0; r < 3; ++r) {
    v.At(r, 0) = rows[r].x;
    v.At(r, 1) = rows[r].y;
    v.At(r, 2) = rows[r].z;
    v.At(r, 3) = -Dot(rows[r], camera.position);
  }
  return v;
}

Mat4 ProjectionMatrix(const CameraView& camera, float aspect) {
  float f = 1.0f / std::tan(camera.fovY * Deg2Rad * 0.5f);
  float n = camera.nearPlane, fa = camera.farPlane;
  Mat4 p;
  p.m.fill(0.0f);
  p.At(0, 0) = f / (aspect > 0 ? aspect : 1.0f);
  p.At(1, 1) = f;
  p.At(2, 2) = (fa + n) / (n - fa);
  p.At(2, 3) = 2.0f * fa * n / (n - fa);
  p.At(3, 2) = -1.0f;
  return p;
}

Mat4 ViewProjection(const CameraView& camera, float aspect) {
  return ProjectionMatrix(camera, aspect) * ViewMatrix(camera);
}

bool WorldToScreen(const CameraView& camera, Vec2 screenSize, Vec3 world, Vec2& pixel) {
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  Vec4 clip = ViewProjection(camera, aspect) * Vec4{world.x, world.y, world.z, 1.0f};
  if (clip.w <= 1e-6f) return false;
  pixel = {(clip.x / clip.w * 0.5f + 0.5f) * screenSize.x, (clip.y / clip.w * 0.5f + 0.5f) * screenSize.y};
  return true;
}

Ray ScreenToRay(const CameraView& camera, Vec2 screenSize, Vec2 pixel) {
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  float ndcX = screenSize.x > 0 ? pixel.x / screenSize.x * 2.0f - 1.0f : 0.0f;
  float ndcY = screenSize.y > 0 ? pixel.y / screenSize.y * 2.0f - 1.0f : 0.0f;
  float t = std::tan(camera.fovY * Deg2Rad * 0.5f);
  Vec3 local{ndcX * t * aspect, ndcY * t, 1.0f};
  return {camera.position, (camera.rotation * local).Normalized()};
}

}  // namespace engine
