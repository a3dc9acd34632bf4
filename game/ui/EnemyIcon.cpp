/*
 * Subscribes to the game manager's start event and, one frame after each start, copies the current
 * level's enemy picture into the UiImage on the same object.
 */
#include "game/ui/EnemyIcon.h"

#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/ServiceLocator.h"

namespace game {

void EnemyIcon::OnCreate() {
  _levelCreator = ServiceLocator::LevelCreator();
  _image = gameObject().GetComponent<engine::UiImage>();
  ServiceLocator::GameManager()->OnStart.Add(this, &EnemyIcon::ShowEnemyIcon);
}

void EnemyIcon::ShowEnemyIcon() { ShowEnemyIconRoutine(); }

engine::Task EnemyIcon::ShowEnemyIconRoutine() {
  // Every other start handler, the level build among them, finishes first.
  co_await engine::NextFrame();
  LevelPrefab* level = _levelCreator->CurrentLevel();
  // Both are checked after the wait; if either is missing, the old picture stays and nothing is
  // logged.
  if (engine::UiImage* image = _image.Get(); image && level) {
    image->picture = level->EnemyIcon;
    scene().log().Emit("enemyIcon", {{"picture", level->EnemyIcon.path}});
  }
}

}  // namespace game
