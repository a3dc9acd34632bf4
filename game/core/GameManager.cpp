#include "game/core/GameManager.h"

#include "engine/core/Scene.h"
#include "game/core/Config.h"
#include "game/core/LevelLauncher.h"
#include "game/core/SaveSystem.h"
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
  Construct(&c.Resolve<SaveSystem>(), &c.Resolve<LevelLauncher>(), &c.Resolve<UIMediator>(), &c.Resolve<Config>());
}

void GameManager::OnCreate() {
  for (GameEvent* e : {&OnStart, &OnPreparePhase, &OnRestart, &OnPlaying, &OnComplete, &OnFailed})
    e->SetLog(&scene().log());
  Initialize();
}

void GameManager::Initialize() {
  _saveSystem->Load();
  OnStart.Add(this, &GameManager::StartEventInitialize);
  OnComplete.Add(this, &GameManager::CompeleteEventInitialize);
  OnFailed.Add(this, &GameManager::FailedEventInitialize);
  OnStart.Raise();
  OnRestart.Add(_levelLauncher, &LevelLauncher::RestartLevel);
}

void GameManager::StartEventInitialize() {
  _levelLauncher->StartLevel();
  _uiMediator->HideCompletePopup();
  _uiMediator->HideFailedPopup();
}

void GameManager::CompeleteEventInitialize() { CompleteRoutine(); }

engine::Task GameManager::CompleteRoutine() {
  _saveSystem->GetSaveData().AdvanceLevel();
  _saveSystem->Save();
  co_await engine::WaitMs(_config->TimeToShowFinishUI);
  _uiMediator->ShowCompletePopup(1.0f);
}

void GameManager::FailedEventInitialize() { FailedRoutine(); }

engine::Task GameManager::FailedRoutine() {
  co_await engine::WaitMs(_config->TimeToShowFinishUI);
  _uiMediator->ShowFailedPopup();
}

void GameManager::Tick() {
  auto& input = scene().input();
  if (input.KeyWentDown("W")) OnComplete.Raise();
  if (input.KeyHeld("L")) OnFailed.Raise();
}

void GameManager::Play() { OnPlaying.Raise(); }

}  // namespace game
