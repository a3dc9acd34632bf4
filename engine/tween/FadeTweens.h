// Fades: a tween of a colour's alpha, held by a scene object and ending with it.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/Tween.h"

namespace engine {

/// Moves the alpha of `color`, a colour that `owner` holds (an image's tint), from its value when the tween
/// starts to `alpha`. Red, green and blue are left alone; once the owner is destroyed nothing is written.
inline Tween FadeTo(const Object& owner, Color& color, float alpha, double seconds) {
  Color* c = &color;
  return Tween::To(TargetOf(owner), std::function<float()>([c] { return c->a; }),
                   std::function<void(const float&)>([c](const float& a) { c->a = a; }), alpha, seconds);
}

}  // namespace engine
