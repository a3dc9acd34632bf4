/*
 * Builds OpenGL view and projection matrices for column vectors; their product applies the view
 * first, then the projection.
 */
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
    // Minus the position measured along each axis, so the camera's own position maps to the
    // origin.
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
  // Maps the near plane to depth -1 and the far plane to 1 after dividing by w = -z. With planes 1
  // and 3 the terms are -2 and -3: z = -3 gives (6 - 3) / 3 = 1.
  p.At(2, 2) = (fa + n) / (n - fa);
  p.At(2, 3) = 2.0f * fa * n / (n - fa);
  p.At(3, 2) = -1.0f;
  return p;
}

Mat4 ViewProjection(const CameraView& camera, float aspect) {
  return ProjectionMatrix(camera, aspect) * ViewMatrix(camera);
}

}  // namespace engine
