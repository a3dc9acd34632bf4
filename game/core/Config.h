// Every tunable of the game, the ordered level templates and the audio set-up: one read-only record.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "game/core/TutorialType.h"

namespace engine {
class TemplateLibrary;
}

namespace game {

/// One sound source as authored.
struct AudioConfig {
  engine::AssetPath AudioClip;
  std::string AudioMixerGroup;  // a group name of the mixer
  float Volume = 1;
  bool Loop = false;
  void Describe(engine::FieldVisitor& v);
};

struct AudioAssets {
  engine::AssetPath AudioMixer;
  AudioConfig Audio1;
  AudioConfig Audio2;
  void Describe(engine::FieldVisitor& v);
};

/// Loaded from assets/config.json at boot. The game only reads it; with --dev the live tuning replaces it as a
/// whole between levels (an edit at the next level start, a changed file at once).
class Config {
 public:
  std::vector<engine::TemplateRef> LevelPrefabs;
  game::TutorialType TutorialType = game::TutorialType::MoveInfinitive;
  float MoveSpeed = 2;
  float RotateSpeed = 5;
  float MaxSliderValue = 3.5f;
  std::vector<float> OffsetPositions;
  float SpringForce = 200;
  float DampingForce = 5000;
  float MinLimit = -20;
  float MaxLimit = 500;
  float DistanceBetweenSpawn = 0.5f;
  float LineResolution = 0.1f;
  int DelayBetweenPlay = 3000;
  int TimeToShowFinishUI = 2000;
  float CameraSpeed = 2;
  bool IsCreatingEnemy = false;
  float DelayBetweenChangeDirection = 3;
  float DelayBetweenChangeSpeed = 2;
  float LavaSpeed = 0.1f;
  game::AudioAssets AudioAssets;

  /// The fields in declaration order, under their editing headings.
  void Describe(engine::FieldVisitor& v);
  /// Raises OnPlaying of the registered game manager, if the event has handlers.
  void Play();

  /// The checks on the lists' lengths, made once the whole record is read: engine::AssetError naming the field.
  void CheckLists(const std::string& displayName) const;
  /// Reads and checks the file; engine::AssetError naming the file and field on any fault.
  static Config Load(const std::string& fullPath, const std::string& displayName,
                     const engine::TemplateLibrary* library);
};

}  // namespace game
