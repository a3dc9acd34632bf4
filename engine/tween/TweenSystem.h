// The scene's tween player: the frame-loop system that advances every tween, and how code reaches it.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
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

}  // namespace engine
