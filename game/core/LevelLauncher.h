// Maps the saved level index onto a level template and has the level built.
#pragma once

namespace game {

class LevelCreator;
class SaveSystem;
class Config;

class LevelLauncher {
 public:
  LevelLauncher(LevelCreator* levelCreator, SaveSystem* saveSystem, Config* config);

  /// Maps the index, then builds. Runs on every OnStart.
  void StartLevel();
  /// Rebuilds the current template, then raises OnStart (which maps and builds once more).
  void RestartLevel();
  /// Developer command: one level on, rebuilt; no event, nothing stored.
  void NextLevel();
  /// Developer command: one level back (not below 0), rebuilt; no event, nothing stored. False at level 0,
  /// where nothing changes.
  bool PreviousLevel();

 private:
  void SortLevels();
  LevelCreator* _levelCreator;
  SaveSystem* _saveSystem;
  Config* _config;
  int _mappedLevel = -1;  // the level index the last mapping was for
};

}  // namespace game
