// Registry of virtual cameras and brains, the choice of the live view, and the per-frame brain pass.
#include "engine/camera/CameraRigSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

namespace engine {

CameraRigSystem& CameraRigSystem::Of(Scene& scene) {
  if (auto* rig = scene.GetService<CameraRigSystem>()) return *rig;
  return scene.AddSystem<CameraRigSystem>();
}

void CameraRigSystem::Add(VirtualCamera& camera) {
  cameras_.emplace_back(&camera);
  // Created enabled counts as enabled now; created disabled, the stamp is replaced when it is enabled.
  Stamp(camera);
  camera.wasEligible_ = camera.IsActiveAndEnabled();
}

void CameraRigSystem::Remove(VirtualCamera& camera) {
  Ref<VirtualCamera> ref(&camera);
  std::erase_if(cameras_, [&](const Ref<VirtualCamera>& c) { return c == ref || !c; });
}

void CameraRigSystem::Add(CameraBrain& brain) { brains_.emplace_back(&brain); }

void CameraRigSystem::Remove(CameraBrain& brain) {
  Ref<CameraBrain> ref(&brain);
  std::erase_if(brains_, [&](const Ref<CameraBrain>& b) { return b == ref || !b; });
}

void CameraRigSystem::Stamp(VirtualCamera& camera) {
  camera.activation_ = nextActivation_++;
  camera.stampedSinceRefresh_ = true;
}

void CameraRigSystem::RefreshActivation() {
  for (const auto& ref : cameras_) {
    VirtualCamera* c = ref.Get();
    if (!c) continue;
    bool eligible = c->IsActiveAndEnabled();
    if (eligible && !c->wasEligible_ && !c->stampedSinceRefresh_) c->activation_ = nextActivation_++;
    c->wasEligible_ = eligible;
    c->stampedSinceRefresh_ = false;
  }
}

VirtualCamera* CameraRigSystem::PickLive() {
  RefreshActivation();
  VirtualCamera* best = nullptr;
  for (const auto& ref : cameras_) {
    VirtualCamera* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (!best || c->priority() > best->priority() ||
        (c->priority() == best->priority() && c->activationOrder() > best->activationOrder()))
      best = c;
  }
  return best;
}

void CameraRigSystem::Frame(float deltaTime) {
  // A copy: a brain's update may create or destroy views and brains (through a target's callbacks, say).
  std::vector<Ref<CameraBrain>> brains = brains_;
  for (const auto& ref : brains)
    if (CameraBrain* b = ref.Get(); b && b->IsActiveAndEnabled()) b->UpdateCamera(deltaTime);
}

}  // namespace engine
