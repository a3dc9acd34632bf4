#include "game/core/LevelLauncher.h"

#include "engine/core/Scene.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/Replays.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"

namespace game {

LevelLauncher::LevelLauncher(LevelCreator* levelCreator, SaveSystem* saveSystem, Config* config)
    : _levelCreator(levelCreator), _saveSystem(saveSystem), _config(config) {}

void LevelLauncher::SortLevels() {
  int n = int(_config->LevelPrefabs.size());
  SaveData& save = _saveSystem->GetSaveData();
  const int level = save.LevelIndex;
  int i = level;
  // Past the end of the list every new level draws afresh, so the same template may come twice in a row; a
  // restart of the level just played keeps its template, so a retry is a retry of the same arena.
  if (i > n - 1)
    i = level == _mappedLevel ? save.LevelSortIndex : _levelCreator->scene().random().Range(0, n);
  _mappedLevel = level;
  save.LevelSortIndex = i;
}

void LevelLauncher::StartLevel() {
  // A replay builds the level it recorded, whatever the progress says now.
  if (Replays* replays = _levelCreator->scene().GetService<Replays>())
    if (const AttemptRecord* pending = replays->Pending()) {
      _levelCreator->CreateLevelAt(pending->templateIndex, pending->level);
      return;
    }
  SortLevels();
  _levelCreator->CreateLevel();
}

void LevelLauncher::RestartLevel() {
  _levelCreator->CreateLevel();
  GameManager* gm = ServiceLocator::GameManager();
  if (gm && gm->OnStart.HasHandlers()) gm->OnStart.Raise();
}

void LevelLauncher::NextLevel() {
  // Changes the live record, so a later Save stores the new index.
  _saveSystem->GetSaveData().AdvanceLevel();
  SortLevels();
  _levelCreator->CreateLevel();
}

bool LevelLauncher::PreviousLevel() {
  if (_saveSystem->GetSaveData().LevelIndex <= 0) return false;
  _saveSystem->GetSaveData().LevelIndex -= 1;
  SortLevels();
  _levelCreator->CreateLevel();
  return true;
}

}  // namespace game
