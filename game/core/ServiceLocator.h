// Static slots through which objects created after the wiring find the services.
#pragma once

namespace game {

class SaveSystem;
class LevelLauncher;
class Config;
class GameManager;
class LevelCreator;
class CameraController;
class InputController;
class UIMediator;

/// Filled by its constructor during the wiring and never written otherwise. A slot read before the wiring is
/// empty. Scene components in the slots are referenced by raw pointer: they live as long as the scene.
class ServiceLocator {
 public:
  ServiceLocator(game::SaveSystem* saveSystem, game::LevelLauncher* levelLauncher, game::Config* config,
                 game::GameManager* gameManager, game::LevelCreator* levelCreator,
                 game::CameraController* cameraController, game::InputController* inputController,
                 game::UIMediator* mediator);

  static game::SaveSystem* SaveSystem() { return _saveSystem; }
  static game::LevelLauncher* LevelLauncher() { return _levelLauncher; }
  static game::Config* Config() { return _config; }
  static game::GameManager* GameManager() { return _gameManager; }
  static game::LevelCreator* LevelCreator() { return _levelCreator; }
  static game::CameraController* CameraController() { return _cameraController; }
  static game::InputController* InputController() { return _inputController; }
  static game::UIMediator* UIMediator() { return _uiMediator; }

  /// Empties every slot (the host does this when a scene ends, so nothing points into a freed scene).
  static void Reset();

 private:
  static inline game::SaveSystem* _saveSystem = nullptr;
  static inline game::LevelLauncher* _levelLauncher = nullptr;
  static inline game::Config* _config = nullptr;
  static inline game::GameManager* _gameManager = nullptr;
  static inline game::LevelCreator* _levelCreator = nullptr;
  static inline game::CameraController* _cameraController = nullptr;
  static inline game::InputController* _inputController = nullptr;
  static inline game::UIMediator* _uiMediator = nullptr;
};

}  // namespace game
