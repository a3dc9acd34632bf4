// Switches the camera rig between the drawing view and the driving view on the level events.
#pragma once

#include <vector>

#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Task.h"

namespace engine {
class Camera;
}

namespace game {

class Config;

class CameraController : public engine::Component {
 public:
  /// Centres registered for following (the player's by the launch, enemies' by their drivers).
  std::vector<engine::Ref<engine::GameObject>> FollowTarget;
  engine::TargetGroup* TargetGroup() const { return _targetGroup.Get(); }

  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;

 private:
  void OnStart();
  void OnPlay();
  engine::Task StartRoutine();

  engine::Ref<engine::TargetGroup> _targetGroup;
  engine::Ref<engine::VirtualCamera> _mainCamera;
  engine::Ref<engine::VirtualCamera> _prepareCamera;
  engine::Vec3 _onPreparePhasePosition{};
  engine::Vec3 _onPreparePhaseAngle{};
  Config* _config = nullptr;
  engine::Ref<engine::Camera> _camera;
};

}  // namespace game
