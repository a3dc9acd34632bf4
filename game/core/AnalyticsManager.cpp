/*
 * Passes the game manager's level events on to the platform's analytics service and to the scene
 * log. The constructor starts analytics and the social service, then subscribes four handlers,
 * which add one to the saved level index and end in Report. Report sends nothing while a replay is
 * running. Both platform services are optional, and the log entry is written even without
 * analytics.
 */
#include "game/core/AnalyticsManager.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/services/IAnalytics.h"
#include "engine/services/ISocial.h"
#include "game/core/GameManager.h"
#include "game/core/Platform.h"
#include "game/core/Replays.h"
#include "game/core/SaveSystem.h"

namespace game {

AnalyticsManager::AnalyticsManager(GameManager* gameManager, SaveSystem* saveSystem)
    : _saveSystem(saveSystem), _gameManager(gameManager) {
  if (auto* a = Platform::Current().analytics) a->Initialize();
  SocialInit();
  SubsribeEvent();
}

void AnalyticsManager::SocialInit() {
  engine::ISocial* social = Platform::Current().social;
  if (!social) return;
  // Initialize keeps a callback that holds this object, so the object must still exist when the
  // callback runs.
  if (social->IsInitialized())
    social->ActivateApp();
  else
    social->Initialize([this] { InitCallback(); });
}

void AnalyticsManager::InitCallback() {
  engine::ISocial* social = Platform::Current().social;
  if (social && social->IsInitialized()) social->ActivateApp();
}

void AnalyticsManager::SubsribeEvent() {
  _gameManager->OnStart.Add(this, &AnalyticsManager::OnStart);
  _gameManager->OnRestart.Add(this, &AnalyticsManager::OnRestart);
  _gameManager->OnComplete.Add(this, &AnalyticsManager::Completed);
  _gameManager->OnFailed.Add(this, &AnalyticsManager::OnFailed);
}

void AnalyticsManager::OnStart() { LevelStartReport(_saveSystem->GetSaveData().LevelIndex + 1); }
void AnalyticsManager::OnRestart() { LevelStartReport(_saveSystem->GetSaveData().LevelIndex + 1); }
// LevelIndex is read when the event fires: a stored 4 is reported as "Level - 5". A handler that
// advanced the index before this one would shift the report to the next level.
void AnalyticsManager::Completed() { LevelCompleteReport(_saveSystem->GetSaveData().LevelIndex + 1); }
void AnalyticsManager::OnFailed() { LevelFailedReport(_saveSystem->GetSaveData().LevelIndex + 1); }

void AnalyticsManager::LevelStartReport(int currentLevelIndex) { Report("start", currentLevelIndex); }
void AnalyticsManager::LevelFailedReport(int currentLevelIndex) { Report("fail", currentLevelIndex); }
void AnalyticsManager::LevelCompleteReport(int currentLevelIndex) { Report("complete", currentLevelIndex); }

void AnalyticsManager::Report(const char* status, int currentLevelIndex) {
  // A replay plays a level already reported.
  if (const Replays* replays = _gameManager->scene().GetService<Replays>(); replays && replays->Replaying())
    return;
  std::string label = "Level - " + std::to_string(currentLevelIndex);
  if (auto* a = Platform::Current().analytics) {
    using S = engine::ProgressionStatus;
    // Only the first letter is looked at, and whatever is neither 's' nor 'c' counts as a failure.
    S s = status[0] == 's' ? S::Start : status[0] == 'c' ? S::Complete : S::Fail;
    a->ProgressionEvent(s, label);
  }
  _gameManager->scene().log().Emit("analytics", {{"status", status}, {"label", label}});
}

}  // namespace game
