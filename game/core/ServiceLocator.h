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

  static game::SaveSystem* SaveSystem() { return saveSystem_; }
  static game::LevelLauncher* LevelLauncher() { return levelLauncher_; }
  static game::Config* Config() { return config_; }
  static game::GameManager* GameManager() { return gameManager_; }
  static game::LevelCreator* LevelCreator() { return levelCreator_; }
  static game::CameraController* CameraController() { return cameraController_; }
  static game::InputController* InputController() { return inputController_; }
  static game::UIMediator* UIMediator() { return uiMediator_; }

  /// Empties every slot (the host does this when a scene ends, so nothing points into a freed scene).
  static void Reset();

 private:
  static inline game::SaveSystem* saveSystem_ = nullptr;
  static inline game::LevelLauncher* levelLauncher_ = nullptr;
  static inline game::Config* config_ = nullptr;
  static inline game::GameManager* gameManager_ = nullptr;
  static inline game::LevelCreator* levelCreator_ = nullptr;
  static inline game::CameraController* cameraController_ = nullptr;
  static inline game::InputController* inputController_ = nullptr;
  static inline game::UIMediator* uiMediator_ = nullptr;
};

}  // namespace game
