// An engine service that takes part in the frame loop (physics, tweens, audio...).
#pragma once

namespace engine {

/// Systems run in the order they were added to the scene.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// At the start of each fixed step, before its first-frame calls and the components' OnStep (a profiler
  /// marks the step's start here).
  virtual void BeginStep() {}
  /// After the components' OnStep, once per fixed step: the physics world steps and dispatches contacts.
  virtual void Step(float /*fixedDelta*/) {}
  /// After the waits of the frame have resumed: tweens advance.
  virtual void Frame(float /*deltaTime*/) {}
  /// Before the scene frees its objects.
  virtual void Shutdown() {}
};

}  // namespace engine
