#include "game/core/Config.h"

#include "engine/core/AssetError.h"
#include "engine/core/JsonFields.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"

namespace game {

void AudioConfig::Describe(engine::FieldVisitor& v) {
  v.Field("AudioClip", AudioClip);
  v.Field("AudioMixerGroup", AudioMixerGroup);
  v.Field("Volume", Volume);
  v.Field("Loop", Loop);
}

void AudioAssets::Describe(engine::FieldVisitor& v) {
  v.Field("AudioMixer", AudioMixer);
  v.Field("Audio1", Audio1);
  v.Field("Audio2", Audio2);
}

void Config::Describe(engine::FieldVisitor& v) {
  v.Field("LevelPrefabs", LevelPrefabs);
  v.Field("TutorialType", TutorialType, TutorialTypeNames);
  v.Heading("Настройки передвижения");
  v.Field("MoveSpeed", MoveSpeed);
  v.Field("RotateSpeed", RotateSpeed);
  v.Heading("Максимальное значение слайдера");
  v.Field("MaxSliderValue", MaxSliderValue);
  v.Heading("0-левое колесо, 1-игрок, 2-правое колесо");
  v.Field("OffsetPositions", OffsetPositions);
  v.Heading("Настройки джоинтов");
  v.Field("SpringForce", SpringForce);
  v.Field("DampingForce", DampingForce);
  v.Field("MinLimit", MinLimit);
  v.Field("MaxLimit", MaxLimit);
  v.Heading("Настройки линии");
  v.Field("DistanceBetweenSpawn", DistanceBetweenSpawn);
  v.Field("LineResolution", LineResolution);
  v.Field("DelayBetweenPlay", DelayBetweenPlay);
  v.Heading("Задержка перед показом окна проигрыша/победы");
  v.Field("TimeToShowFinishUI", TimeToShowFinishUI);
  v.Heading("Скорость камеры");
  v.Field("CameraSpeed", CameraSpeed);
  v.Heading("Создание врага");
  v.Field("IsCreatingEnemy", IsCreatingEnemy);
  v.Field("DelayBetweenChangeDirection", DelayBetweenChangeDirection);
  v.Field("DelayBetweenChangeSpeed", DelayBetweenChangeSpeed);
  v.Field("LavaSpeed", LavaSpeed);
  v.Field("AudioAssets", AudioAssets);
}

void Config::Play() {
  GameManager* gm = ServiceLocator::GameManager();
  if (gm && gm->OnPlaying.HasHandlers()) gm->OnPlaying.Raise();
}

Config Config::Load(const std::string& fullPath, const std::string& displayName,
                    const engine::TemplateLibrary* library) {
  Config c;
  engine::LoadRecordFile(fullPath, displayName, [&](engine::FieldVisitor& v) { c.Describe(v); }, library);
  // The readers index these without checks; a shipped file that breaks them is an authoring error.
  if (c.LevelPrefabs.empty()) throw engine::AssetError(displayName, "/LevelPrefabs", "needs at least one level template");
  if (c.OffsetPositions.size() < 2)
    throw engine::AssetError(displayName, "/0-левое колесо, 1-игрок, 2-правое колесо/OffsetPositions",
                             "needs at least two entries");
  if (c.DelayBetweenPlay < 0) throw engine::AssetError(displayName, "/Настройки линии/DelayBetweenPlay", "must not be negative");
  if (c.TimeToShowFinishUI < 0)
    throw engine::AssetError(displayName, "/Задержка перед показом окна проигрыша/победы/TimeToShowFinishUI",
                             "must not be negative");
  return c;
}

}  // namespace game
