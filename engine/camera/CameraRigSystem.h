// The scene service that knows every virtual camera and brain, and runs the brains once per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene;
class VirtualCamera;
class CameraBrain;

/// Owned by the scene. The first virtual camera or brain created adds it (Of); a host that wants it at a set
/// place among the systems adds it itself first with `scene.AddSystem<CameraRigSystem>()`.
///
/// When it runs: Frame is the scene's systems pass, after the per-frame callbacks (OnFrame) and the waits of
/// the frame and, as systems run in the order added, after the systems added before it (the tween manager
/// when the host adds that first). So a view enabled or a target moved anywhere in the frame's callbacks or
/// resumed waits is shown in that same frame, and the camera's pose is final before the frame is drawn.
class CameraRigSystem final : public SceneSystem {
 public:
  /// The scene's rig, added to the scene if it has none yet.
  static CameraRigSystem& Of(Scene& scene);

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

  /// Records that `camera` has just been enabled; called by VirtualCamera::SetEnabled.
  void Stamp(VirtualCamera& camera);
  /// Notes views that became eligible (enabled, object active) since the last look without a Stamp, in
  /// creation order. Idempotent within a frame.
  void RefreshActivation();
  /// The eligible view with the highest priority, ties going to the most recent activation; nullptr if none.
  /// Calls RefreshActivation first.
  VirtualCamera* PickLive();

  /// Updates every active and enabled brain with the frame's game time.
  void Frame(float deltaTime) override;

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::uint64_t nextActivation_ = 1;
};

}  // namespace engine
