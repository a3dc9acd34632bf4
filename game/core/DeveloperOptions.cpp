/*
 * Ties three console commands to the level launcher. The services are read from the ServiceLocator
 * once, at construction, so it must be filled before that.
 */
#include "game/core/DeveloperOptions.h"

#include "engine/services/DevCommands.h"
#include "game/core/LevelLauncher.h"
#include "game/core/ServiceLocator.h"

namespace game {

DeveloperOptions::DeveloperOptions()
    : _config(ServiceLocator::Config()), _levelLauncher(ServiceLocator::LevelLauncher()) {}

// The lambdas capture this, so the object must outlive any use of the registered commands.
void DeveloperOptions::RegisterWith(engine::DevCommands& console) {
  console.Register(Category, "ResetLevel", [this] { ResetLevel(); });
  console.Register(Category, "GoToNextLevel", [this] { GoToNextLevel(); });
  console.Register(Category, "GoToPreviousLevel", [this] { GoToPreviousLevel(); });
}

void DeveloperOptions::ResetLevel() { _levelLauncher->RestartLevel(); }
void DeveloperOptions::GoToNextLevel() { _levelLauncher->NextLevel(); }
void DeveloperOptions::GoToPreviousLevel() { _levelLauncher->PreviousLevel(); }

}  // namespace game
