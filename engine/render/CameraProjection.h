// The one place where the engine's left-handed world frame (x right, y up, z forward) meets OpenGL's
// right-handed eye frame (looking down -z): the view matrix flips z. These are the matrices the renderer
// draws with; where a world point lands in pixels, and the ray back through a pixel, are the Camera
// component's (engine/camera/Camera.h), which input and scripts use. A test that renders a scene
// holds the two together.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mat4.h"
#include "engine/render/RenderList.h"

namespace engine {

/// A world-frame direction or offset in OpenGL's frame: z is negated.
inline Vec3 WorldToGl(Vec3 v) { return {v.x, v.y, -v.z}; }

/// World to OpenGL eye space: the camera's inverse pose, then the z flip.
Mat4 ViewMatrix(const CameraView& camera);
/// OpenGL clip space from eye space for a vertical field of view and `aspect` = width / height.
Mat4 ProjectionMatrix(const CameraView& camera, float aspect);
/// ProjectionMatrix * ViewMatrix.
Mat4 ViewProjection(const CameraView& camera, float aspect);

}  // namespace engine
