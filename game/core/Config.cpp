#include "game/core/Config.h"

#include "engine/core/AuthoredCheck.h"
#include "engine/core/JsonFields.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"

namespace game {

// The strings are the names the fields go by in the authored file, so renaming one here means
// changing the files too.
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
  // The readers index the two lists without checks. Both rules wait for the whole record: a misspelled member
  // leaves a list empty, and the unknown member is the error to report then.
  v.Field("LevelPrefabs", LevelPrefabs);
  engine::CheckAuthored(v, !LevelPrefabs.empty(), {"LevelPrefabs"}, "needs at least one level template",
                        engine::CheckTime::AfterRecord);
  v.Field("TutorialType", TutorialType, TutorialTypeNames);
  v.Heading("Настройки передвижения");
  v.Field("MoveSpeed", MoveSpeed);
  v.Field("RotateSpeed", RotateSpeed);
  v.Heading("Максимальное значение слайдера");
  v.Field("MaxSliderValue", MaxSliderValue);
  v.Heading("0-левое колесо, 1-игрок, 2-правое колесо");
  v.Field("OffsetPositions", OffsetPositions);
  engine::CheckAuthored(v, OffsetPositions.size() >= 2, {"OffsetPositions"}, "needs at least two entries",
                        engine::CheckTime::AfterRecord);
  v.Heading("Настройки джоинтов");
  // Negative, the joint would push a frame apart rather than hold it.
  engine::RuledField(
      v, "SpringForce", SpringForce, [](float f) { return f >= 0; }, "must not be negative");
  engine::RuledField(
      v, "DampingForce", DampingForce, [](float f) { return f >= 0; }, "must not be negative");
  // Every drawn joint takes this pair; the physics world refuses a range the wrong way round at the first
  // stroke, long after the file (or the console's edit) was taken.
  const float minBefore = MinLimit, maxBefore = MaxLimit;
  v.Field("MinLimit", MinLimit);
  v.Field("MaxLimit", MaxLimit);
  if (!engine::CheckAuthored(v, MinLimit <= MaxLimit, {"MinLimit", "MaxLimit"},
                             "must not be above MaxLimit")) {
    MinLimit = minBefore;
    MaxLimit = maxBefore;
  }
  v.Heading("Настройки линии");
  v.Field("DistanceBetweenSpawn", DistanceBetweenSpawn);
  v.Field("LineResolution", LineResolution);
  engine::RuledField(
      v, "DelayBetweenPlay", DelayBetweenPlay, [](int d) { return d >= 0; }, "must not be negative");
  v.Heading("Задержка перед показом окна проигрыша/победы");
  engine::RuledField(
      v, "TimeToShowFinishUI", TimeToShowFinishUI, [](int d) { return d >= 0; }, "must not be negative");
  v.Heading("Скорость камеры");
  v.Field("CameraSpeed", CameraSpeed);
  v.Heading("Создание врага");
  v.Field("IsCreatingEnemy", IsCreatingEnemy);
  v.Field("DelayBetweenChangeDirection", DelayBetweenChangeDirection);
  v.Field("DelayBetweenChangeSpeed", DelayBetweenChangeSpeed);
  v.Field("LavaSpeed", LavaSpeed);
  v.Field("AudioAssets", AudioAssets);
}

// Does nothing when no game manager is registered or nobody listens.
void Config::Play() {
  GameManager* gm = ServiceLocator::GameManager();
  if (gm && gm->OnPlaying.HasHandlers()) gm->OnPlaying.Raise();
}

Config Config::Load(const std::string& fullPath, const std::string& displayName,
                    const engine::TemplateLibrary* library) {
  // Starts from the defaults in the class. A fault throws before the return, so the caller never
  // receives a half-filled record.
  Config c;
  engine::LoadRecordFile(
      fullPath, displayName, [&](engine::FieldVisitor& v) { c.Describe(v); }, library);
  return c;
}

}  // namespace game
