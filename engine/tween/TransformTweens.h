// Tweens of a scene object's transform: scale, position and rotation, each ending with the object.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTarget.h"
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

}  // namespace engine
