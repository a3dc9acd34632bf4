#include "game/ui/EnemyIcon.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/Platform.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/Challenge.h"

namespace game {

void EnemyIcon::Describe(engine::FieldVisitor& v) { v.Field("_caption", _caption); }

void EnemyIcon::OnCreate() {
  _levelCreator = ServiceLocator::LevelCreator();
  if (engine::Text* caption = _caption.Get()) {
    _authoredCaption = caption->text;
    _authoredSize = caption->fontSize;
  }
  _image = gameObject().GetComponent<engine::UiImage>();
  ServiceLocator::GameManager()->OnStart.Add(this, &EnemyIcon::ShowEnemyIcon);
}

void EnemyIcon::ShowEnemyIcon() { ShowEnemyIconRoutine(); }

engine::Task EnemyIcon::ShowEnemyIconRoutine() {
  // Every other start handler, the level build among them, finishes first.
  co_await engine::NextFrame();
  LevelPrefab* level = _levelCreator->CurrentLevel();
  if (engine::UiImage* image = _image.Get(); image && level) {
    // A challenge's enemy is a friend's drawing, which no picture file shows.
    const std::string& challenge = Platform::Current().challengeLevel;
    const bool challenger = !challenge.empty() && _levelCreator->CurrentTemplate() == challenge;
    image->picture = challenger ? engine::AssetPath{ChallengerPicture} : level->EnemyIcon;
    if (engine::Text* caption = _caption.Get()) {
      caption->text = challenger ? Platform::Current().challengeName : _authoredCaption;
      // The box under the picture holds some ten letters at the authored size: a longer name is set smaller.
      constexpr float Fits = 10;
      caption->fontSize = _authoredSize * std::min(1.0f, Fits / std::max(1.0f, float(caption->text.size())));
    }
    scene().log().Emit("enemyIcon", {{"picture", image->picture.path}});
  }
}

}  // namespace game
