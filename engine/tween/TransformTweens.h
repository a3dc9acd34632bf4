// Tweens of a scene object's transform: scale, position, rotation and paths, each ending with the object.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/PathType.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {

template <class T>
std::function<void(const T&)> TransformWriter(Transform* t, void (Transform::*set)(T)) {
  return [t, set](const T& v) { (t->*set)(v); };
}

template <class T>
std::function<T()> TransformReader(Transform* t, T (Transform::*get)() const) {
  return [t, get] { return (t->*get)(); };
}

// One property of the object's transform, from its value when the tween starts to `end`.
template <class T>
Tween TransformTween(GameObject& obj, T (Transform::*get)() const, void (Transform::*set)(T), T end,
                     double seconds) {
  Transform* t = &obj.transform();
  return Tween::To(TargetOf(obj), TransformReader(t, get), TransformWriter(t, set), end, seconds);
}

}  // namespace detail

inline Tween ScaleTo(GameObject& obj, Vec3 end, double seconds) {
  return detail::TransformTween(obj, &Transform::localScale, &Transform::SetLocalScale, end, seconds);
}

/// Scales from `start`, whatever the scale is when the tween starts (an earlier scale-in still running
/// included), to `end`.
inline Tween ScaleFromTo(GameObject& obj, Vec3 start, Vec3 end, double seconds) {
  return Tween::To(TargetOf(obj), std::function<Vec3()>([start] { return start; }),
                   detail::TransformWriter(&obj.transform(), &Transform::SetLocalScale), end, seconds);
}

inline Tween LocalMoveTo(GameObject& obj, Vec3 end, double seconds) {
  return detail::TransformTween(obj, &Transform::localPosition, &Transform::SetLocalPosition, end, seconds);
}

inline Tween MoveTo(GameObject& obj, Vec3 end, double seconds) {
  return detail::TransformTween(obj, &Transform::position, &Transform::SetPosition, end, seconds);
}

/// Turns the shortest way to `end`.
inline Tween LocalRotateTo(GameObject& obj, Quat end, double seconds) {
  return detail::TransformTween(obj, &Transform::localRotation, &Transform::SetLocalRotation, end, seconds);
}

/// Turns the shortest way to the world rotation `end`.
inline Tween RotateTo(GameObject& obj, Quat end, double seconds) {
  return detail::TransformTween(obj, &Transform::rotation, &Transform::SetRotation, end, seconds);
}

/// Moves the local position from where it stands through `points` (see Tween::Path).
inline Tween LocalPathTo(GameObject& obj, std::vector<Vec3> points, double seconds, PathType type,
                         int resolution) {
  Transform* t = &obj.transform();
  return Tween::Path(TargetOf(obj), detail::TransformReader(t, &Transform::localPosition),
                     detail::TransformWriter(t, &Transform::SetLocalPosition), std::move(points), seconds,
                     type, resolution);
}

}  // namespace engine
