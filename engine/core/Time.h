// Game time of the frame loop. Everything the game waits for counts game time: frame time x time scale.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  /// Seconds of game time since the scene started (stops while timeScale is 0).
  double gameTime = 0;
  /// Wall-clock seconds fed to the loop, unscaled.
  double unscaledTime = 0;
  /// This frame's game-time length (frame time x time scale).
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  /// Length of one physics step.
  float fixedDeltaTime = 0.02f;
  /// 0 pauses physics, waits and tweens; 1 is normal speed.
  float timeScale = 1;
  /// The time scale this frame began with (the one its deltaTime was made with).
  float frameTimeScale = 1;
  /// Frames completed before this one (0 during the first frame).
  int64_t frame = 0;
  /// Physics steps run so far.
  int64_t steps = 0;
  /// True while RunFrame runs (between frames, `frame` already names the next frame).
  bool inFrame = false;
  /// True while the physics-step callbacks and the physics world run.
  bool inStep = false;
  /// Game time not yet consumed by whole physics steps.
  double stepAccumulator = 0;
};

}  // namespace engine
