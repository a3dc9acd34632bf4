/*
 * Fills the static service slots from the constructor's arguments, so building one instance wires
 * them for every later lookup.
 */
#include "game/core/ServiceLocator.h"

namespace game {

ServiceLocator::ServiceLocator(game::SaveSystem* saveSystem, game::LevelLauncher* levelLauncher,
                               game::Config* config, game::GameManager* gameManager,
                               game::LevelCreator* levelCreator, game::CameraController* cameraController,
                               game::InputController* inputController, game::UIMediator* mediator) {
  _saveSystem = saveSystem;
  _levelLauncher = levelLauncher;
  _config = config;
  _gameManager = gameManager;
  _levelCreator = levelCreator;
  _cameraController = cameraController;
  _inputController = inputController;
  _uiMediator = mediator;
}

void ServiceLocator::Reset() {
  // The unnamed temporary matters only for its constructor, which writes null to the eight static
  // slots.
  ServiceLocator(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace game
