// Tween targets tied to a scene object's identity, so a tween ends with its object.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

/// A target keyed by the object's identity that stops being alive when the object is destroyed, so a tween
/// never writes into a destroyed object. KillTarget(TargetKey(obj)) stops every tween of the object.
inline std::uint64_t TargetKey(const Object& obj) {
  return (std::uint64_t(obj.Id().generation) << 32) | obj.Id().index;
}
inline TweenTarget TargetOf(const Object& obj) {
  ObjectId id = obj.Id();
  return TweenTarget(TargetKey(obj), [id] { return ObjectRegistry::Resolve(id) != nullptr; });
}

}  // namespace engine
