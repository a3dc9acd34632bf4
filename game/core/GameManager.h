// Carries the six lifecycle events and runs the outer life of a level: load, start, result popups.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/core/Container.h"
#include "game/core/GameEvent.h"

namespace game {

class SaveSystem;
class LevelLauncher;
class UIMediator;
class Config;

class GameManager : public engine::Component, public IInjectable {
 public:
  GameEvent OnStart{"OnStart"};
  GameEvent OnPreparePhase{"OnPreparePhase"};
  GameEvent OnRestart{"OnRestart"};
  GameEvent OnPlaying{"OnPlaying"};
  GameEvent OnComplete{"OnComplete"};
  GameEvent OnFailed{"OnFailed"};

  void Construct(SaveSystem* saveSystem, LevelLauncher* levelLauncher, UIMediator* mediator, Config* config);
  void Inject(Container& c) override;

  /// Loads the save and raises the first OnStart. Runs once, when the component is created.
  void Initialize();
  /// Developer keys: W (went down) raises OnComplete, L (held) raises OnFailed. A host calls it each frame.
  void Tick();
  /// Handler of OnComplete: advances and stores the level index, then shows the popup after the delay.
  void CompeleteEventInitialize();
  /// Handler of OnFailed: shows the failed popup after the delay.
  void FailedEventInitialize();
  void Play();
  /// The complete popup again, without its stars: where the replay of a win ends.
  void ShowResultAgain();
  /// Why the level is about to end ("enemies", "core", "wheels", "body", "developer"), said by whoever raises
  /// OnComplete or OnFailed just before raising it; `by` says what killed a core. Logged with the result.
  void SetResultCause(std::string_view cause, std::string_view by = {});
  /// Says why, then raises OnFailed / OnComplete (if they have subscribers): how every end
  /// of a level is raised.
  void RaiseFailed(std::string_view cause, std::string_view by = {});
  void RaiseComplete(std::string_view cause);
  const std::string& ResultCause() const { return _resultCause; }
  /// What last broke a sphere of the player's vehicle in this level ("weapon", "lava", "destroyer"), so a
  /// vehicle that falls apart can say what took it apart.
  void NotePlayerDamage(std::string_view by) { _lastPlayerDamage = by; }
  const std::string& LastPlayerDamage() const { return _lastPlayerDamage; }
  const std::string& ResultBy() const { return _resultBy; }

  void OnCreate() override;

 private:
  void StartEventInitialize();
  void CompleteRoutine();
  void FailedRoutine();
  /// The popup's wait belongs to the level that ended (the game manager's object before the first level): a
  /// rebuild (a restart, the next level, a reload) drops it with that level, so an old result never opens
  /// over the next attempt.
  engine::Object& ResultOwner();
  engine::Task PopupLater(engine::OwnedBy level, bool complete);

  SaveSystem* _saveSystem = nullptr;
  LevelLauncher* _levelLauncher = nullptr;
  UIMediator* _uiMediator = nullptr;
  void LogResult(std::string_view result);
  Config* _config = nullptr;
  std::string _resultCause, _resultBy, _lastPlayerDamage;
};

}  // namespace game
