// Tweens of scene objects: the frame-loop system that advances them, and adapters for transforms.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include <span>
#include <string_view>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

/// Advances every tween by the frame's game time in the frame loop's tween stage; time scale 0 stops them.
/// A tween runs from the game time at which it was played, so one played from a frame's callbacks (after the
/// frame's time has passed) starts at this tween stage, and one played between frames gets the whole frame.
class TweenSystem final : public SceneSystem {
 public:
  explicit TweenSystem(const Scene& scene) {
    manager_.SetClock([&scene] { return scene.time().gameTime; });
  }
  TweenManager& manager() { return manager_; }
  void Frame(float deltaTime) override { manager_.Update(deltaTime); }
  void Shutdown() override { manager_.KillAll(); }

 private:
  TweenManager manager_;
};

/// The scene's tween manager (adds the system on first use).
inline TweenManager& Tweens(Scene& scene) {
  if (auto* s = scene.GetService<TweenSystem>()) return s->manager();
  return scene.AddSystem<TweenSystem>(scene).manager();
}

/// A target keyed by the object's identity that stops being alive when the object is destroyed, so a tween
/// never writes into a destroyed object. KillTarget(TargetKey(obj)) stops every tween of the object.
inline std::uint64_t TargetKey(const Object& obj) {
  return (std::uint64_t(obj.Id().generation) << 32) | obj.Id().index;
}
inline TweenTarget TargetOf(const Object& obj) {
  ObjectId id = obj.Id();
  return TweenTarget(TargetKey(obj), [id] { return ObjectRegistry::Resolve(id) != nullptr; });
}

inline Tween ScaleTo(GameObject& obj, Vec3 end, double seconds) {
  Transform* t = &obj.transform();
  return Tween::To(TargetOf(obj), std::function<Vec3()>([t] { return t->localScale(); }),
                   std::function<void(const Vec3&)>([t](const Vec3& v) { t->SetLocalScale(v); }), end, seconds);
}

inline Tween LocalMoveTo(GameObject& obj, Vec3 end, double seconds) {
  Transform* t = &obj.transform();
  return Tween::To(TargetOf(obj), std::function<Vec3()>([t] { return t->localPosition(); }),
                   std::function<void(const Vec3&)>([t](const Vec3& v) { t->SetLocalPosition(v); }), end, seconds);
}

inline Tween MoveTo(GameObject& obj, Vec3 end, double seconds) {
  Transform* t = &obj.transform();
  return Tween::To(TargetOf(obj), std::function<Vec3()>([t] { return t->position(); }),
                   std::function<void(const Vec3&)>([t](const Vec3& v) { t->SetPosition(v); }), end, seconds);
}

/// Turns the shortest way to `end`.
inline Tween LocalRotateTo(GameObject& obj, Quat end, double seconds) {
  Transform* t = &obj.transform();
  return Tween::To(TargetOf(obj), std::function<Quat()>([t] { return t->localRotation(); }),
                   std::function<void(const Quat&)>([t](const Quat& q) { t->SetLocalRotation(q); }), end, seconds);
}

}  // namespace engine

namespace engine {

/// The ease names in enumeration order, for authored fields (`v.Field("_ease", ease, EaseNames())`).
inline std::span<const std::string_view> EaseNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (Ease e : AllEases()) n.push_back(EaseName(e));
    return n;
  }();
  return names;
}

}  // namespace engine
