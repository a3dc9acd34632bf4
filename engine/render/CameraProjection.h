// The one place where the engine's left-handed world frame (x right, y up, z forward) meets OpenGL's
// right-handed eye frame (looking down -z): the view matrix flips z. Also the screen projection both ways, so
// the renderer, the input layer's rays and the scripts' world drags agree to the pixel.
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

/// Projects a world point to screen pixels (origin bottom left, y up) on a screen of `screenSize` pixels.
/// Returns false, leaving `pixel` unchanged, for points on or behind the camera plane.
bool WorldToScreen(const CameraView& camera, Vec2 screenSize, Vec3 world, Vec2& pixel);
/// The ray from the camera through a screen pixel (origin bottom left), with a unit direction.
Ray ScreenToRay(const CameraView& camera, Vec2 screenSize, Vec2 pixel);

}  // namespace engine
