#include "game/tutorial/HandCursor.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"

namespace game {

void HandCursor::Describe(engine::FieldVisitor& v) { v.Field("_camera", _camera); }

void HandCursor::OnFirstFrame() { _zRotate = transform().eulerAngles().z; }

void HandCursor::OnFrame() {
  engine::Input& input = scene().input();
  if (std::optional<engine::Vec3> point = PointerWorldPoint()) {
    engine::Vec3 position = transform().position();
    transform().SetPosition({point->x, point->y, position.z});
  }
  if (input.RawPointerWentDown()) RotateTo(_zRotate + 10);
  if (input.RawPointerWentUp()) RotateTo(_zRotate);
}

std::optional<engine::Vec3> HandCursor::PointerWorldPoint() const {
  const engine::Vec2 pixels = scene().input().PointerPosition();
  // Under a canvas, world space is the screen in pixels: the pointer's position is the point.
  if (gameObject().GetComponentInParent<engine::Canvas>()) return engine::Vec3{pixels.x, pixels.y, 0};
  const engine::Camera* camera = _camera.Get();
  if (!camera) return std::nullopt;
  // Our cameras are perspective, where a depth of 0 is the camera itself for every pixel. The point at this
  // object's own depth is what a flat projection gives at any depth: the object stays in its plane, under
  // the finger.
  const engine::Transform& eye = camera->transform();
  float depth = engine::Dot(transform().position() - eye.position(), eye.forward());
  return camera->ScreenToWorldPoint(pixels, std::max(depth, camera->nearClip()));
}

void HandCursor::RotateTo(float zDegrees) {
  engine::Tweens(scene()).Play(engine::RotateTo(gameObject(), engine::Quat::Euler(0, 0, zDegrees), 0.1));
}

}  // namespace game
