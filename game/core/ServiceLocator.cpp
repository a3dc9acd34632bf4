#include "game/core/ServiceLocator.h"

namespace game {

ServiceLocator::ServiceLocator(game::SaveSystem* saveSystem, game::LevelLauncher* levelLauncher, game::Config* config,
                               game::GameManager* gameManager, game::LevelCreator* levelCreator,
                               game::CameraController* cameraController, game::InputController* inputController,
                               game::UIMediator* mediator) {
  saveSystem_ = saveSystem;
  levelLauncher_ = levelLauncher;
  config_ = config;
  gameManager_ = gameManager;
  levelCreator_ = levelCreator;
  cameraController_ = cameraController;
  inputController_ = inputController;
  uiMediator_ = mediator;
}

void ServiceLocator::Reset() { ServiceLocator(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

}  // namespace game
