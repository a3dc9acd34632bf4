#include "game/core/BootInstaller.h"

#include <deque>
#include <set>

#include "engine/core/AssetError.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/camera/CameraController.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/Factory.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/LevelLauncher.h"
#include "game/core/Platform.h"
#include "game/core/Replays.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/ui/UIMediator.h"

namespace game {

void BootInstaller::Describe(engine::FieldVisitor& v) {
  v.Field("_config", _config);
  v.Field("_uiMediator", _uiMediator, engine::Required);
  v.Field("_inputController", _inputController, engine::Required);
  v.Field("_gameManager", _gameManager, engine::Required);
  v.Field("_cameraController", _cameraController, engine::Required);
}

void BootInstaller::InstallBindings(engine::TemplateLibrary& library,
                                    const std::function<void(Config&)>& adjust) {
  const std::string file = gameObject().name() + " (BootInstaller)";
  if (_config.empty()) throw engine::AssetError(file, "/_config", "the configuration asset is not set");
  for (auto [name, set] : {std::pair{"_uiMediator", bool(_uiMediator)},
                           {"_inputController", bool(_inputController)},
                           {"_gameManager", bool(_gameManager)},
                           {"_cameraController", bool(_cameraController)}})
    if (!set) throw engine::AssetError(file, std::string("/") + name, "reference not set");
  _loadedConfig =
      std::make_unique<Config>(Config::Load(library.FullPath(_config.path), _config.path, &library));
  if (adjust) adjust(*_loadedConfig);
  // Every level now, before anything is played or saved: a broken one met only when reached would come right
  // after its predecessor's win was stored, and so fail every later start.
  // Read through a library of their own, so that the parsed files of the levels not being played (some
  // megabytes of JSON) go when the check is done.
  CheckAssets(scene(), *_loadedConfig, engine::TemplateLibrary(library.root(), library.given()));
  BindBasis();
  InjectScene();
}

void BootInstaller::CheckAssets(engine::Scene& scene, const Config& config,
                                const engine::TemplateLibrary& library, const std::string& sceneFile) {
  // A template met only when the code instantiates it (the first stroke, the wheels at Go!) would stop the
  // game there, so each one named anywhere is checked now, once.
  std::set<std::string> seen;
  std::deque<engine::TemplateRef> named;
  auto collect = [&](engine::GameObject& root) {
    for (engine::TemplateRef& ref : engine::NamedTemplates(root))
      if (seen.insert(ref.path).second) named.push_back(std::move(ref));
  };
  if (!sceneFile.empty())
    library.Validate(scene, {sceneFile}, collect);
  else
    for (const auto& root : scene.roots())
      if (root->IsAlive()) collect(*root);
  for (const engine::TemplateRef& level : config.LevelPrefabs) {
    seen.insert(level.path);
    LevelCreator::CheckLevel(scene, level, &library, collect);
  }
  for (; !named.empty(); named.pop_front()) library.Validate(scene, named.front(), collect);
}

void BootInstaller::BindBasis() {
  Container& c = _container;
  // Roles served by objects that already exist.
  c.Bind<UIMediator>(_uiMediator.Get());            // 1
  c.Bind<Config>(_loadedConfig.get());              // 2
  c.Bind<InputController>(_inputController.Get());  // 3
  engine::GameObject& lcObject = scene().CreateObject("LevelCreator");
  c.Bind<LevelCreator>(&lcObject.AddComponent<LevelCreator>());  // 4
  c.Bind<GameManager>(_gameManager.Get());                       // 9
  c.Bind<CameraController>(_cameraController.Get());             // 10

  // Eager creation in binding order, each built from its constructor's parameters; a dependency that is not
  // yet built is built first, as a container would (SaveSystem for AnalyticsManager,
  // LevelLauncher for ServiceLocator).
  auto& saveSystem = c.BindOwned(std::make_unique<SaveSystem>());  // 6
  saveSystem.SetLog(&scene().log());
  // Before anything raises a level's events: the recording of every attempt hears them from the first.
  scene().AddSystem<Replays>(scene(), c.Resolve<GameManager>(), Platform::Current().store);
  c.BindOwned(std::make_unique<AnalyticsManager>(&c.Resolve<GameManager>(), &saveSystem));  // 5
  auto& launcher = c.BindOwned(
      std::make_unique<LevelLauncher>(&c.Resolve<LevelCreator>(), &saveSystem, _loadedConfig.get()));  // 8
  c.BindOwned(std::make_unique<ServiceLocator>(
      &saveSystem, &launcher, _loadedConfig.get(), &c.Resolve<GameManager>(), &c.Resolve<LevelCreator>(),
      &c.Resolve<CameraController>(), &c.Resolve<InputController>(), &c.Resolve<UIMediator>()));  // 7
  // Factory: built when first needed, which is the injection of LevelCreator just below.
  c.BindOwned(std::make_unique<Factory>(c, *_loadedConfig));
}

void BootInstaller::InjectScene() {
  // Construct on every scene component that has one, in scene order, before any creation-time code.
  for (const auto& root : scene().roots())
    if (root->IsAlive()) _container.InjectTree(*root);
}

}  // namespace game
