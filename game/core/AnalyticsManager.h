// Reports level start, completion and failure as progression events, and starts the social SDK.
#pragma once

namespace game {

class GameManager;
class SaveSystem;

class AnalyticsManager {
 public:
  /// Starts both SDKs and subscribes to the game events (during the wiring, so ahead of later handlers).
  AnalyticsManager(GameManager* gameManager, SaveSystem* saveSystem);

  void SocialInit();
  void LevelStartReport(int currentLevelIndex);
  void LevelFailedReport(int currentLevelIndex);
  void LevelCompleteReport(int currentLevelIndex);

 private:
  void InitCallback();
  void OnStart();
  void OnRestart();
  void Completed();
  void OnFailed();
  void SubsribeEvent();
  void Report(const char* status, int currentLevelIndex);

  SaveSystem* _saveSystem;
  GameManager* _gameManager;
};

}  // namespace game
