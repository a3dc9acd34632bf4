// Ties the screen's controls to the level lifecycle: buttons raise events, panels follow the phases.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/Container.h"

namespace game {

class UIScaler;
class StarsActivator;
class GameManager;
class SaveSystem;
class Config;

class UIMediator : public engine::Component, public IInjectable {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void Construct(GameManager* gameManager, SaveSystem* saveSystem, Config* config);
  void Inject(Container& c) override;

  engine::Slider* DrawLineSlider() const { return _drawLineSlider.Get(); }
  engine::Button* StartPlayButton() const { return _startPlayButton.Get(); }
  game::Config* Config() const { return _config; }
  game::SaveSystem* SaveSystem() const { return _saveSystem; }
  /// A button by its field name without the underscore ("startPlayButton"), for scripted clicks.
  engine::Button* ButtonByName(std::string_view name) const;

  /// Opens the complete popup: stars cleared first, then shown by `progress` once it has scaled in.
  void ShowCompletePopup(float progress);
  void ShowCompletePopup();
  /// Opens the failed popup, saying why the level was lost (GameManager's result cause).
  void ShowFailedPopup();
  void HideCompletePopup();
  void HideFailedPopup();
  void Pause();
  void UnPause();
  void ShowPauseButton();
  /// A result popup is open.
  bool ResultShown() const;

  void OnFirstFrame() override;
  /// The undo keys (Backspace, Ctrl+Z); shows the undo button exactly while a stroke can be taken back.
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void OnStartGame();
  void PreparePhase();
  void OnStartPlay();
  void ShowEnemyIcon();
  void HideEnemyIcon();
  void ShowRestartButton();
  void HideRestartButton();
  void Retry();
  void HidePauseForResult();
  /// The start screen's best run of the level: its time and the button that plays it.
  void ShowBestRun();
  void HideBestRun();
  void ShowReplayButton();
  void NoteChallengeWin();
  void Say(std::string_view words);
  void Set(engine::Component* control, std::string_view name, bool active);
  void Subscribe(bool on);

  engine::Ref<UIScaler> _completePopup;
  engine::Ref<UIScaler> _failedPopup;
  engine::Ref<StarsActivator> _starsActivator;
  engine::Ref<engine::Button> _nextLevelButton;
  engine::Ref<engine::Button> _challengeButton;
  engine::Ref<engine::Button> _restartLevelButton;
  engine::Ref<engine::Button> _restartLevelButton2;
  engine::Ref<engine::Button> _undoButton;
  engine::Ref<engine::Button> _pauseRestartButton;
  engine::Ref<engine::Button> _pauseButton;
  engine::Ref<engine::Button> _unPauseButton;
  engine::Ref<engine::Button> _startPlayButton;
  engine::Ref<engine::Button> _startGameButton;
  engine::Ref<engine::Slider> _drawLineSlider;
  engine::Ref<engine::UiImage> _enemyIconParent;
  engine::Ref<engine::Text> _failedReason;
  engine::Ref<engine::Button> _replayButton;
  engine::Ref<engine::Button> _watchBestButton;
  engine::Ref<engine::RectTransform> _bestRun;
  engine::Ref<engine::Text> _bestRunTime;
  engine::Ref<engine::UiImage> _replayBanner;
  engine::Ref<engine::Text> _challengeNote;  // on the complete popup: a beaten challenge, an export's result
  game::Config* _config = nullptr;
  GameManager* _gameManager = nullptr;
  game::SaveSystem* _saveSystem = nullptr;
  bool _subscribed = false;
};

}  // namespace game
