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
  engine::AssetPath AudioClip;  // the WAV file the source plays
  std::string AudioMixerGroup;  // a group name of the mixer, the source's output
  float Volume = 1;             // the source's own gain, 0..1
  bool Loop = false;            // plays again from the start at its end
  void Describe(engine::FieldVisitor& v);
};

struct AudioAssets {
  engine::AssetPath AudioMixer;  // GameHost: the mixer's groups and exposed volumes
  AudioConfig Audio1;            // Audio: the music, started with the game
  AudioConfig Audio2;            // Audio: the start jingle
  void Describe(engine::FieldVisitor& v);
};

/// Loaded from assets/config.json at boot. The game only reads it; with --dev the live tuning replaces it as
/// a whole between levels (an edit at the next level start, a changed file at once).
class Config {
 public:
  // Beside each field: who reads it, and what it does.
  std::vector<engine::TemplateRef> LevelPrefabs;  // LevelCreator, LevelLauncher: the levels in play order
  game::TutorialType TutorialType =
      game::TutorialType::MoveInfinitive;  // TestTutorial (--tutorial): its motion hint
  float MoveSpeed =
      2;  // both drivers (InputController, EnemyController): front wheels' drive at full throttle
  float RotateSpeed = 5;        // both drivers and the proof scripts' chase: front wheels' steer at full lock
  float MaxSliderValue = 3.5f;  // UIMediator: the ink gauge's size, filled at each level start
  std::vector<float>
      OffsetPositions;  // wheel spawners and the guides (first, last), the body (index 1): x offsets
  // SphereInitializer: every drawn sphere joint's spring strength. An enemy keeps the joints it was exported
  // with (its file holds them), so a changed value reaches the enemies once they are exported again.
  float SpringForce = 200;
  // SphereInitializer: the drawn joints' damper. The physics caps it at SpringForce x hingeMaxDampingTime
  // (0.05 s, so 10 at the shipped 200): any value above that cap changes nothing (the
  // console says so under it).
  float DampingForce = 5000;
  float MinLimit = -20;               // SphereInitializer: the drawn joints' lower bend limit, degrees
  float MaxLimit = 500;               // the same, upper; a range of 360 or more leaves the hinge free
  float DistanceBetweenSpawn = 0.5f;  // Line: a stroke spawns a sphere once it is this far from the last one
  float LineResolution = 0.1f;        // Line: stroke points closer than this are dropped; ink a sphere costs
  int DelayBetweenPlay =
      3000;  // InputController, WheelConnectedPart: ms from the launch to the vehicle let loose
  int TimeToShowFinishUI = 2000;  // GameManager: ms from a level's end to its complete or failed popup
  // Read by nothing: the camera's follow is authored on the camera objects of scene.json (the virtual
  // camera's PositionDamping, DrivingViewAim's turnRate), where live reload edits it; kept so the files load.
  float CameraSpeed = 2;
  bool IsCreatingEnemy = false;  // InputController, Line: the drawn vehicle becomes an enemy at the launch
  float DelayBetweenChangeDirection = 3;  // EnemyController: seconds between random steering picks
  float DelayBetweenChangeSpeed = 2;      // EnemyController: seconds between random throttle picks
  float LavaSpeed = 0.1f;                 // LavaMovement: metres a second the lava creeps while playing
  game::AudioAssets AudioAssets;          // Audio (the sources), GameHost (the mixer file)

  /// The fields in declaration order, under their editing headings, with their rules (engine::CheckAuthored).
  void Describe(engine::FieldVisitor& v);
  /// Raises OnPlaying of the registered game manager, if the event has handlers.
  void Play();

  /// Reads and checks the file; engine::AssetError naming the file and field on any fault.
  static Config Load(const std::string& fullPath, const std::string& displayName,
                     const engine::TemplateLibrary* library);
};

}  // namespace game
