// The scene installer: decides which object plays each service role, then injects the scene components.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/core/Config.h"
#include "game/core/Container.h"

namespace engine {
class TemplateLibrary;
}

namespace game {

class UIMediator;
class InputController;
class GameManager;
class CameraController;

class BootInstaller : public engine::Component {
 public:
  engine::AssetPath _config;
  engine::Ref<UIMediator> _uiMediator;
  engine::Ref<InputController> _inputController;
  engine::Ref<GameManager> _gameManager;
  engine::Ref<CameraController> _cameraController;

  void Describe(engine::FieldVisitor& v) override;

  /// Runs after the scene tree is built and before any of its creation-time code: loads the configuration,
  /// binds and creates the services in their fixed order, then calls Construct on the scene components.
  /// Every ServiceLocator slot is set when it returns.
  void InstallBindings(engine::TemplateLibrary& library);

  Container& container() { return _container; }
  Config& config() { return *_loadedConfig; }

 private:
  void BindBasis();
  void InjectScene();

  Container _container;
  std::unique_ptr<Config> _loadedConfig;
};

}  // namespace game
