// The one place where engine math meets Bullet math. Private to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/physics/Pose.h"

namespace engine::bullet {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation.Normalized()), ToBt(p.position));
}

inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

}  // namespace engine::bullet
