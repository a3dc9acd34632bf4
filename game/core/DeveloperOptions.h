// The developer console's level commands.
#pragma once

namespace engine {
class DevCommands;
}

namespace game {

class Config;
class LevelLauncher;

/// Made once after the scene is wired; takes its services from the ServiceLocator.
class DeveloperOptions {
 public:
  static constexpr const char* Category = "Levels";
  DeveloperOptions();
  /// Registers ResetLevel, GoToNextLevel and GoToPreviousLevel under "Levels". A level reached during the
  /// launch or the drive opens on its start screen.
  void RegisterWith(engine::DevCommands& console);

  void ResetLevel();
  void GoToNextLevel();
  void GoToPreviousLevel();

 private:
  void StartTheLevel();

  Config* _config;
  LevelLauncher* _levelLauncher;
};

}  // namespace game
