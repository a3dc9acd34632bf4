// Frames of a headless scene fed as the host feeds them: the frame's input, the UI's routing step
// (UiSystem::ProcessInput, the host's own call), then the scene's frame. Fixtures that drive a pointer play
// through these, so they follow the host's order rather than a copy of it.
#pragma once

#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace support {

/// The host's part of a frame once the input is applied: the UI takes the pointer first, then the game's
/// frame runs with the UI's presses hidden from it.
inline void RunRoutedFrame(engine::Scene& scene, float dt) {
  if (auto* ui = scene.GetService<engine::UiSystem>()) ui->ProcessInput();
  scene.RunFrame(dt);
}

/// One frame with the pointer at `at` (screen pixels, origin at the bottom left), held or not.
inline void RunPointerFrame(engine::Scene& scene, engine::Vec2 at, bool held, float dt) {
  scene.input().BeginFrame();
  scene.input().SetPointer(at, held);
  RunRoutedFrame(scene, dt);
}

}  // namespace support
