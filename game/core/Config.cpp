#include "game/core/Config.h"

#include "engine/core/AssetError.h"
#include "engine/core/AuthoredCheck.h"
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
  // Negative, the joint would push a frame apart rather than hold it.
  engine::RuledField(v, "SpringForce", SpringForce, [](float f) { return f >= 0; }, "must not be negative");
  engine::RuledField(v, "DampingForce", DampingForce, [](float f) { return f >= 0; }, "must not be negative");
  v.Field("MinLimit", MinLimit);
  v.Field("MaxLimit", MaxLimit);
  v.Heading("Настройки линии");
  v.Field("DistanceBetweenSpawn", DistanceBetweenSpawn);
  v.Field("LineResolution", LineResolution);
  engine::RuledField(v, "DelayBetweenPlay", DelayBetweenPlay, [](int d) { return d >= 0; }, "must not be negative");
  v.Heading("Задержка перед показом окна проигрыша/победы");
  engine::RuledField(v, "TimeToShowFinishUI", TimeToShowFinishUI, [](int d) { return d >= 0; },
                     "must not be negative");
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
  c.CheckLists(displayName);
  return c;
}

void Config::CheckLists(const std::string& displayName) const {
  // The readers index these without checks. After the whole record, not in Describe: a misspelled member leaves a
  // list empty, and the unknown member is the error to report then.
  if (LevelPrefabs.empty()) throw engine::AssetError(displayName, "/LevelPrefabs", "needs at least one level template");
  if (OffsetPositions.size() < 2)
    throw engine::AssetError(displayName, "/0-левое колесо, 1-игрок, 2-правое колесо/OffsetPositions",
                             "needs at least two entries");
}

}  // namespace game
