/*
 * Handlers of the lifecycle events carry a level from start to result. OnStart clears the last
 * result, starts the level and hides both popups. OnComplete and OnFailed log the cause, and a win
 * outside a replay is saved before the delayed popup. The cause travels in members, not in the
 * event, so it has to be set before the raise.
 */
#include "game/core/GameManager.h"

#include "engine/core/Scene.h"
#include "game/core/Config.h"
#include "game/core/LevelCreator.h"
#include "game/core/LevelLauncher.h"
#include "game/core/Replays.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"
#include "game/ui/UIMediator.h"

namespace game {

void GameManager::Construct(SaveSystem* saveSystem, LevelLauncher* levelLauncher, UIMediator* mediator,
                            Config* config) {
  _saveSystem = saveSystem;
  _levelLauncher = levelLauncher;
  _uiMediator = mediator;
  _config = config;
}

void GameManager::Inject(Container& c) {
  Construct(&c.Resolve<SaveSystem>(), &c.Resolve<LevelLauncher>(), &c.Resolve<UIMediator>(),
            &c.Resolve<Config>());
}

void GameManager::OnCreate() {
  // The log is attached before Initialize, because an event without one writes no line and the
  // first OnStart is raised in there.
  for (GameEvent* e : {&OnStart, &OnPreparePhase, &OnRestart, &OnPlaying, &OnComplete, &OnFailed})
    e->SetLog(&scene().log());
  Initialize();
}

void GameManager::Initialize() {
  _saveSystem->Load();
  OnStart.Add(this, &GameManager::StartEventInitialize);
  OnComplete.Add(this, &GameManager::CompeleteEventInitialize);
  OnFailed.Add(this, &GameManager::FailedEventInitialize);
  // Raised only once its handler is in place, since this raise is what starts the first level.
  OnStart.Raise();
  OnRestart.Add(_levelLauncher, &LevelLauncher::RestartLevel);
}

void GameManager::StartEventInitialize() {
  // Cleared at each start, so a result raised without a cause is logged as "unknown" and not with
  // the previous level's cause.
  SetResultCause({});
  _lastPlayerDamage.clear();
  _levelLauncher->StartLevel();
  _uiMediator->HideCompletePopup();
  _uiMediator->HideFailedPopup();
}

void GameManager::SetResultCause(std::string_view cause, std::string_view by) {
  _resultCause = cause;
  _resultBy = by;
}

void GameManager::RaiseFailed(std::string_view cause, std::string_view by) {
  // With no handlers it returns before touching the cause, so the stored one still belongs to the
  // last result.
  if (!OnFailed.HasHandlers()) return;
  SetResultCause(cause, by);
  OnFailed.Raise();
}

void GameManager::RaiseComplete(std::string_view cause) {
  if (!OnComplete.HasHandlers()) return;
  SetResultCause(cause);
  OnComplete.Raise();
}

void GameManager::LogResult(std::string_view result) {
  engine::EventLog::Line line{{"result", result}, {"cause", _resultCause.empty() ? "unknown" : _resultCause}};
  // The field appears only when something is named: RaiseFailed("core", "lava") logs result
  // failed, cause core, by lava, while RaiseComplete("enemies") logs no "by".
  if (!_resultBy.empty()) line["by"] = _resultBy;
  scene().log().Emit("result", line);
}

void GameManager::CompeleteEventInitialize() {
  LogResult("complete");
  CompleteRoutine();
}

void GameManager::CompleteRoutine() {
  // A replay's win is the win already counted: nothing advances or is stored.
  const Replays* replays = scene().GetService<Replays>();
  if (!replays || !replays->Replaying()) {
    // Advanced and stored before the popup's wait, so dropping that wait cannot lose the win.
    _saveSystem->GetSaveData().AdvanceLevel();
    _saveSystem->Save();
  }
  PopupLater({ResultOwner()}, true);
}

void GameManager::FailedEventInitialize() {
  LogResult("failed");
  FailedRoutine();
}

void GameManager::FailedRoutine() { PopupLater({ResultOwner()}, false); }

engine::Object& GameManager::ResultOwner() {
  LevelCreator* creator = ServiceLocator::LevelCreator();
  if (LevelPrefab* level = creator ? creator->CurrentLevel() : nullptr) return level->gameObject();
  return gameObject();
}

engine::Task GameManager::PopupLater(engine::OwnedBy /*level*/, bool complete) {
  engine::Ref<GameManager> self = this;
  co_await engine::WaitMs(_config->TimeToShowFinishUI);
  if (!self) co_return;  // the level outlived the scene's manager (the run ended)
  // Looked up after the wait, so the replay state at that moment decides; a running replay is
  // finished in place of either popup.
  if (Replays* replays = scene().GetService<Replays>(); replays && replays->Replaying()) {
    replays->Finish();
    co_return;
  }
  if (complete)
    _uiMediator->ShowCompletePopup(1.0f);
  else
    _uiMediator->ShowFailedPopup();
}

void GameManager::Tick() {
  auto& input = scene().input();
  if (input.KeyWentDown("W")) RaiseComplete("developer");
  if (input.KeyHeld("L")) RaiseFailed("developer");
}

void GameManager::Play() { OnPlaying.Raise(); }

void GameManager::ShowResultAgain() { _uiMediator->ShowCompletePopup(); }

}  // namespace game
