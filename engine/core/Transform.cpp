/*
 * Derives world poses by recursing up the parent chain until an object has no parent. The setters
 * run the other way, turning a world value into the local one, which is all that is stored.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  // Normalizing keeps rounding errors from building up when a rotation is read, changed and set
  // again.
  localRotation_ = p ? (p->rotation().Inverse() * world).Normalized() : world;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return position() + rotation() * Scale(lossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 v = rotation().Inverse() * (world - position());
  // An axis scaled to almost nothing cannot be inverted, so it yields 0 instead of infinity. With
  // scale 2, an offset of 6 gives 3.
  auto inv = [](float f) { return std::fabs(f) > 1e-12f ? 1.0f / f : 0.0f; };
  return {v.x * inv(s.x), v.y * inv(s.y), v.z * inv(s.z)};
}

}  // namespace engine
