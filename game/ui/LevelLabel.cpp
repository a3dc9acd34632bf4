#include "game/ui/LevelLabel.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/Replays.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"

namespace game {

void LevelLabel::OnCreate() {
  _text = gameObject().GetComponent<engine::Text>();
  ServiceLocator::GameManager()->OnStart.Add(this, &LevelLabel::Show);
}

void LevelLabel::Show() {
  engine::Text* text = _text.Get();
  SaveSystem* save = ServiceLocator::SaveSystem();
  if (!text || !save) return;
  // A replay plays the level it recorded, which after a win is no longer the progress's.
  const Replays* replays = scene().GetService<Replays>();
  const AttemptRecord* replayed = replays ? replays->Replayed() : nullptr;
  text->text =
      "Level " + std::to_string(replayed ? replayed->levelNumber : save->GetSaveData().LevelIndex + 1);
}

}  // namespace game
