#include "game/core/DeveloperOptions.h"

#include "engine/services/DevCommands.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLauncher.h"
#include "game/core/Play.h"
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
// Moved to another level while the vehicle launched or drove, the game starts the new level as a restart
// does: the launch and the drive ended with the old level, and built alone the new one showed nothing at all
// (no Start, no Go!) and waited for a press that could not come. While drawing, on the start screen or under
// a result popup the screen goes on as it is, with no event.
void DeveloperOptions::GoToNextLevel() {
  _levelLauncher->NextLevel();
  StartTheLevel();
}

void DeveloperOptions::GoToPreviousLevel() {
  if (_levelLauncher->PreviousLevel()) StartTheLevel();
}

void DeveloperOptions::StartTheLevel() {
  const std::optional<GamePhase> phase = Phase();
  if (!phase || (*phase != GamePhase::None && *phase != GamePhase::Playing)) return;
  GameManager* gm = ServiceLocator::GameManager();
  if (gm && gm->OnStart.HasHandlers()) gm->OnStart.Raise();
}

}  // namespace game
