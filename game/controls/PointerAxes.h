// The named pointer axes "Mouse X" and "Mouse Y": how far the pointer moved since the last frame.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"

namespace engine {
class Scene;
}

namespace game {

/// The host fills the pointer's position but not its movement, so this scene system derives the two axes:
/// it remembers where the pointer stood at the end of each frame, and during the next frame (its physics
/// steps and its per-frame calls alike) "Mouse X" and "Mouse Y" are the pixels moved since, right and up
/// positive. Any other name reads the input's own axis. Owned by the scene; see Of.
class PointerAxes final : public engine::SceneSystem {
 public:
  explicit PointerAxes(engine::Scene& scene);
  /// The scene's instance, added on first use; until its first frame ends, movement counts from that moment.
  static PointerAxes& Of(engine::Scene& scene);

  float Axis(std::string_view name) const;
  /// After the frame: the pointer's position becomes the origin of the next frame's movement.
  void Frame(float deltaTime) override;

 private:
  engine::Scene& scene_;
  engine::Vec2 last_;
};

}  // namespace game
