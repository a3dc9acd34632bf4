// The scene installer: decides which object plays each service role, then injects the scene components.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/core/Config.h"
#include "game/core/Container.h"

namespace engine {
class Scene;
class TemplateLibrary;
}  // namespace engine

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
  /// `adjust`: what the command line puts over the configuration file, applied before the checks, so a level
  /// given on the command line is checked as the configured ones are.
  void InstallBindings(engine::TemplateLibrary& library, const std::function<void(Config&)>& adjust = {});

  /// Everything boot refuses before play, read through `library`: the levels the configuration names
  /// (LevelCreator::CheckLevel), then every template that a component of the scene or of those levels names
  /// (the stroke, its spheres, the wheels), and those they name in turn, each loaded with every check a level
  /// gets. The first fault is an engine::AssetError naming its file and field. A reload runs it too.
  /// `sceneFile`: the scene's template, checked and searched for named templates in place of the live scene
  /// (a reload of a changed scene file); empty: the live scene's objects are searched.
  static void CheckAssets(engine::Scene& scene, const Config& config, const engine::TemplateLibrary& library,
                          const std::string& sceneFile = {});

  Container& container() { return _container; }
  Config& config() { return *_loadedConfig; }

 private:
  void BindBasis();
  void InjectScene();

  Container _container;
  std::unique_ptr<Config> _loadedConfig;
};

}  // namespace game
