/*
 * Connects the screen's buttons, popups and gauges to the game's lifecycle events. Button presses
 * raise GameManager's events, and the handlers listed in Subscribe answer those events by showing
 * and hiding controls for the start, drawing and driving phases. Nearly all visibility changes go
 * through Set, which also logs them, so callers that may run repeatedly compare the state first.
 * Result popups are opened from outside through the Show methods, while OnFrame polls what has no
 * event here: the undo keys, the undo button and the replay banner. Construct must have run before
 * the first frame, or the lifecycle buttons stay unbound.
 */
#include "game/ui/UIMediator.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Scene.h"
#include "game/core/AudioEffects.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/Replays.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/Challenge.h"
#include "game/drawing/InputController.h"
#include "game/ui/FailureReason.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StarsActivator.h"
#include "game/ui/UIScaler.h"

namespace game {

void UIMediator::Describe(engine::FieldVisitor& v) {
  v.Field("_completePopup", _completePopup, engine::Required);
  v.Field("_failedPopup", _failedPopup, engine::Required);
  v.Field("_starsActivator", _starsActivator);
  // Every button: one left out is a way on that is missing (no next level after a win, no resume after a
  // pause), which no later check would notice.
  v.Field("_nextLevelButton", _nextLevelButton, engine::Required);
  v.Field("_challengeButton", _challengeButton);  // not the only way on: a scene may leave it out
  v.Field("_restartLevelButton", _restartLevelButton, engine::Required);
  v.Field("_restartLevelButton2", _restartLevelButton2, engine::Required);
  v.Field("_undoButton", _undoButton, engine::Required);
  v.Field("_pauseRestartButton", _pauseRestartButton, engine::Required);
  v.Field("_pauseButton", _pauseButton, engine::Required);
  v.Field("_unPauseButton", _unPauseButton, engine::Required);
  v.Field("_startPlayButton", _startPlayButton, engine::Required);
  v.Field("_startGameButton", _startGameButton, engine::Required);
  v.Field("_drawLineSlider", _drawLineSlider, engine::Required);
  // From here on the fields are optional: the methods that use them check for null or go through
  // Bind or Set, which skip a missing control.
  v.Field("_enemyIconParent", _enemyIconParent);
  v.Field("_failedReason", _failedReason);
  v.Field("_replayButton", _replayButton);
  v.Field("_watchBestButton", _watchBestButton);
  v.Field("_bestRun", _bestRun);
  v.Field("_bestRunTime", _bestRunTime);
  v.Field("_replayBanner", _replayBanner);
  v.Field("_challengeNote", _challengeNote);
}

// Keeps bare pointers and takes no ownership, so all three objects must outlive their use here.
void UIMediator::Construct(GameManager* gameManager, game::SaveSystem* saveSystem, game::Config* config) {
  _gameManager = gameManager;
  _saveSystem = saveSystem;
  _config = config;
}

void UIMediator::Inject(Container& c) {
  Construct(&c.Resolve<GameManager>(), &c.Resolve<game::SaveSystem>(), &c.Resolve<game::Config>());
}

engine::Button* UIMediator::ButtonByName(std::string_view name) const {
  const std::pair<std::string_view, const engine::Ref<engine::Button>*> table[] = {
      {"nextLevelButton", &_nextLevelButton},
      {"challengeButton", &_challengeButton},
      {"restartLevelButton", &_restartLevelButton},
      {"restartLevelButton2", &_restartLevelButton2},
      {"pauseRestartButton", &_pauseRestartButton},
      {"undoButton", &_undoButton},
      {"pauseButton", &_pauseButton},
      {"unPauseButton", &_unPauseButton},
      {"startPlayButton", &_startPlayButton},
      {"startGameButton", &_startGameButton},
      {"replayButton", &_replayButton},
      {"watchBestButton", &_watchBestButton}};
  // A name found here ends the search even if its button is not set: the result is then null and
  // the settings panel is not asked.
  for (auto& [n, ref] : table)
    if (n == name) return ref->Get();
  // The sound settings keep their own buttons; scripts click them by name as the hub's.
  if (const SettingsPanel* settings = scene().FindFirst<SettingsPanel>()) return settings->ButtonByName(name);
  return nullptr;
}

// Logs every call, even one that changes nothing, so a caller that runs each frame must compare
// activeSelf first or it floods the log. A null control is neither changed nor logged.
void UIMediator::Set(engine::Component* control, std::string_view name, bool active) {
  if (!control) return;
  control->gameObject().SetActive(active);
  scene().log().Emit("ui", {{"control", name}, {"active", active}});
}

namespace {
void Bind(engine::Button* button, const void* tag, std::function<void()> action,
          const engine::Object* owner) {
  if (button) button->onClick.Add(tag, std::move(action), owner);
}

// A button's press raises its event only when the event has subscribers.
std::function<void()> Raises(GameEvent& event) {
  // The event is captured by reference, so it must live as long as the button can call this.
  // Handlers are looked for at the press, not at binding, so subscribers added later still count.
  return [&event] {
    if (event.HasHandlers()) event.Raise();
  };
}
}  // namespace

// Without a GameManager only the replay, best run and undo buttons are bound; the others need its
// events. The restart button starts hidden and is shown again by the prepare phase.
void UIMediator::OnFirstFrame() {
  HideRestartButton();
  ShowBestRun();  // the first start screen opened before this mediator heard of starts
  if (GameManager* gm = _gameManager) {
    Bind(_startPlayButton.Get(), this, Raises(gm->OnPreparePhase), this);
    // With nothing drawn there is nothing to launch: a second tap of a quick double tap on Start lands here.
    Bind(
        _startGameButton.Get(), this,
        [raise = Raises(gm->OnPlaying)] {
          if (InputController* input = ServiceLocator::InputController(); input && input->HasDrawing())
            raise();
        },
        this);
    Subscribe(true);
    // Next level raises the same event as any start, so OnStartGame sets the screen up for it.
    Bind(_nextLevelButton.Get(), this, Raises(gm->OnStart), this);
    Bind(
        _challengeButton.Get(), this, [this] { Say(ExportChallenge(scene())); }, this);
    Bind(
        _restartLevelButton.Get(), this, [this] { Retry(); }, this);
    // Both restarts may be pressed with the game standing still (the pause panel's always is).
    Bind(
        _restartLevelButton2.Get(), this,
        [this, raise = Raises(gm->OnRestart)] {
          // Time runs again before the event is raised, so the restart's handlers do not work in a
          // stopped game. Unlike Retry, this raises OnRestart alone: no kept drawing is laid and
          // no prepare phase follows from here.
          scene().time().timeScale = 1;
          raise();
        },
        this);
    Bind(
        _pauseRestartButton.Get(), this,
        [this] {
          // The time scale is restored first because Retry raises its events before it returns.
          scene().time().timeScale = 1;
          Retry();
        },
        this);
  }
  Bind(
      _replayButton.Get(), this,
      [this] {
        if (Replays* replays = scene().GetService<Replays>()) replays->Start(Replays::Source::LastWin);
      },
      this);
  Bind(
      _watchBestButton.Get(), this,
      [this] {
        if (Replays* replays = scene().GetService<Replays>()) replays->Start(Replays::Source::Best);
      },
      this);
  Bind(
      _undoButton.Get(), this,
      [] {
        if (InputController* input = ServiceLocator::InputController()) input->UndoLastStroke();
      },
      this);
}

// After a launch the new attempt opens on the vehicle that was launched, ready for Go!; with nothing launched
// (a loss while drawing) it opens on the start screen as every start does.
void UIMediator::Retry() {
  // The order matters: OnRestart is raised first, then the kept drawing is taken, then the prepare
  // phase opens the drawing controls, and only then is the drawing laid. OnRestart hides the gauge
  // and Go! through OnStartPlay, and PreparePhase shows them again with the gauge full.
  GameManager* gm = _gameManager;
  if (!gm || !gm->OnRestart.HasHandlers()) return;
  gm->OnRestart.Raise();
  InputController* input = ServiceLocator::InputController();
  InputController::Drawing kept = input ? input->TakeKeptDrawing() : InputController::Drawing{};
  // This also covers a missing input controller, since kept is then empty; below this line input
  // is not null.
  if (kept.empty() || !gm->OnPreparePhase.HasHandlers()) return;
  gm->OnPreparePhase.Raise();
  input->LayDrawing(kept);
}

bool UIMediator::ResultShown() const {
  for (const UIScaler* popup : {_completePopup.Get(), _failedPopup.Get()})
    if (popup && popup->gameObject().activeInHierarchy()) return true;
  return false;
}

void UIMediator::OnFrame() {
  InputController* input = ServiceLocator::InputController();
  // Without an input controller the whole frame is skipped, the replay banner included.
  if (!input) return;
  // Keys have per-frame edges only, so the undo keys are read here rather than in a physics step.
  const engine::Input& keys = scene().input();
  // Ctrl counts while held but Z only on the frame it goes down, so holding Ctrl+Z takes back one
  // stroke, not one per frame.
  const bool ctrl = keys.KeyHeld("Left Ctrl") || keys.KeyHeld("Right Ctrl");
  if (keys.KeyWentDown("Backspace") || (ctrl && keys.KeyWentDown("Z"))) input->UndoLastStroke();
  if (engine::UiImage* banner = _replayBanner.Get()) {
    const Replays* replays = scene().GetService<Replays>();
    const bool replaying = replays && replays->Replaying();
    // Set is called only on a change, so a replay of many frames logs one line when the banner
    // appears and one when it goes.
    if (banner->gameObject().activeSelf() != replaying) Set(banner, "replayBanner", replaying);
  }
  engine::Button* undo = _undoButton.Get();
  if (!undo) return;
  const bool want = input->CanUndo();
  if (undo->gameObject().activeSelf() != want) Set(undo, "undoButton", want);
}

void UIMediator::Subscribe(bool on) {
  // The flag makes repeated calls harmless: a second Subscribe(true) would otherwise add every
  // handler again, and OnDestroy may call Subscribe(false) when nothing was ever added.
  if (!_gameManager || _subscribed == on) return;
  _subscribed = on;
  GameManager& gm = *_gameManager;
  using Handler = void (UIMediator::*)();
  // Row order matters for OnStart if handlers run in the order they were added: OnStartGame shows
  // restartLevelButton2 and the later HideRestartButton row hides it, so a start ends with it
  // hidden.
  const std::pair<GameEvent*, Handler> table[] = {{&gm.OnStart, &UIMediator::OnStartGame},
                                                  {&gm.OnStart, &UIMediator::ShowEnemyIcon},
                                                  {&gm.OnStart, &UIMediator::HideRestartButton},
                                                  {&gm.OnPreparePhase, &UIMediator::PreparePhase},
                                                  {&gm.OnPreparePhase, &UIMediator::ShowRestartButton},
                                                  {&gm.OnPlaying, &UIMediator::OnStartPlay},
                                                  {&gm.OnPlaying, &UIMediator::HideEnemyIcon},
                                                  {&gm.OnPlaying, &UIMediator::HideRestartButton},
                                                  {&gm.OnRestart, &UIMediator::OnStartPlay},
                                                  {&gm.OnComplete, &UIMediator::NoteChallengeWin}};
  engine::SubscribeEach(on, this, table);
}

// Takes the handlers off GameManager's events, so none is called on a destroyed component.
void UIMediator::OnDestroy() { Subscribe(false); }

// A result ends the driving: no pause over its popup (a restart from there would play the level after a win).
void UIMediator::HidePauseForResult() {
  if (engine::Button* pause = _pauseButton.Get(); pause && pause->gameObject().activeSelf())
    Set(pause, "pauseButton", false);
}

void UIMediator::ShowReplayButton() {
  const Replays* replays = scene().GetService<Replays>();
  const LevelCreator* creator = ServiceLocator::LevelCreator();
  // The last win must be of the level now loaded; after moving on to another level the old win
  // stays recorded but is not offered.
  const bool can =
      replays && creator && replays->LastWin() && replays->LastWin()->level == creator->CurrentTemplate();
  if (engine::Button* b = _replayButton.Get(); b && b->gameObject().activeSelf() != can)
    Set(b, "replayButton", can);
}

void UIMediator::ShowBestRun() {
  engine::RectTransform* panel = _bestRun.Get();
  if (!panel) return;
  Replays* replays = scene().GetService<Replays>();
  const LevelCreator* creator = ServiceLocator::LevelCreator();
  // Stays null with no replay service, no level creator, no best run for this level, or while a
  // replay is running; each case hides the panel below.
  const AttemptRecord* best =
      replays && !replays->Replaying() && creator ? replays->Best(creator->CurrentTemplate()) : nullptr;
  if (best)
    if (engine::Text* text = _bestRunTime.Get()) {
      char words[48];
      // One decimal is kept, so 12.34 seconds reads "Best: 12.3 s". The size limit cuts an
      // overlong text instead of overrunning the buffer.
      std::snprintf(words, sizeof words, "Best: %.1f s", best->seconds);
      text->text = words;
    }
  if (panel->gameObject().activeSelf() != (best != nullptr)) Set(panel, "bestRun", best != nullptr);
}

void UIMediator::HideBestRun() {
  if (engine::RectTransform* panel = _bestRun.Get(); panel && panel->gameObject().activeSelf())
    Set(panel, "bestRun", false);
}

// The game:: prefix is needed: without it the name would find this method itself. The empty text
// clears a note left by an earlier win or export.
void UIMediator::NoteChallengeWin() { Say(game::NoteChallengeWin(scene()) ? "Challenge beaten!" : ""); }

void UIMediator::Say(std::string_view words) {
  if (engine::Text* note = _challengeNote.Get()) note->text = words;
}

void UIMediator::ShowCompletePopup(float progress) {
  HidePauseForResult();
  ShowReplayButton();
  StarsActivator* stars = _starsActivator.Get();
  scene().log().Emit("popup", {{"name", "complete"}});
  AudioEffects::Play(scene(), AudioEffects::Effect::Win);
  // Both callbacks capture by value because the second runs only after the popup has scaled in,
  // when this call's locals may be gone. The stars are optional, so each callback checks for them.
  if (UIScaler* popup = _completePopup.Required())
    popup->Show(
        [stars] {
          if (stars) stars->HideStars();
        },
        [stars, progress] {
          if (stars) stars->ShowStars(progress);
        });
}

void UIMediator::ShowCompletePopup() {
  HidePauseForResult();
  ShowReplayButton();
  scene().log().Emit("popup", {{"name", "complete"}});
  AudioEffects::Play(scene(), AudioEffects::Effect::Win);
  if (UIScaler* popup = _completePopup.Required()) popup->Show();
}

void UIMediator::ShowFailedPopup() {
  HidePauseForResult();
  std::string reason =
      _gameManager ? FailureReason(_gameManager->ResultCause(), _gameManager->ResultBy()) : "";
  if (engine::Text* text = _failedReason.Get()) text->text = reason;
  // The popup keeps its line breaks, but the log gets a copy with each one turned into a space, so
  // the reason stays on one line. With no GameManager the reason is empty, which also clears the
  // text of an earlier loss.
  std::string oneLine = reason;
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
  scene().log().Emit("popup", {{"name", "failed"}, {"reason", oneLine}});
  AudioEffects::Play(scene(), AudioEffects::Effect::Lose);
  if (UIScaler* popup = _failedPopup.Required()) popup->Show();
}

void UIMediator::HideCompletePopup() {
  if (UIScaler* popup = _completePopup.Required()) popup->Hide();
}
void UIMediator::HideFailedPopup() {
  if (UIScaler* popup = _failedPopup.Required()) popup->Hide();
}
void UIMediator::Pause() { scene().time().timeScale = 0; }
// Sets full speed, not the speed from before the pause, so any other time scale in force at Pause
// is lost.
void UIMediator::UnPause() { scene().time().timeScale = 1; }
void UIMediator::ShowPauseButton() {
  // A replay takes no touch but the tap that speeds it up.
  if (const Replays* replays = scene().GetService<Replays>(); replays && replays->Replaying()) return;
  Set(_pauseButton.Get(), "pauseButton", true);
}

void UIMediator::OnStartGame() {
  Set(_pauseButton.Get(), "pauseButton", false);
  Set(_unPauseButton.Get(), "unPauseButton", false);
  // A level that ended while drawing (a developer's win) left the ink gauge and Go! up: a start shows Start.
  for (auto [control, name] :
       {std::pair<engine::Component*, const char*>{_drawLineSlider.Get(), "drawLineSlider"},
        {_startGameButton.Get(), "startGameButton"}})
    if (control && control->gameObject().activeSelf()) Set(control, name, false);
  ShowRestartButton();
  Set(_enemyIconParent.Get(), "enemyIconParent", true);
  Set(_startPlayButton.Get(), "startPlayButton", true);
  ShowBestRun();
}

void UIMediator::PreparePhase() {
  HideFailedPopup();
  HideCompletePopup();
  engine::Slider* slider = ServiceLocator::UIMediator()->DrawLineSlider();
  const game::Config* config = ServiceLocator::Config();
  // The maximum is set before the value, so the full value lies within the slider's range; the
  // gauge then starts each drawing phase full.
  slider->SetMaxValue(config->MaxSliderValue);
  slider->SetValue(config->MaxSliderValue);
  Set(_startGameButton.Get(), "startGameButton", true);
  Set(slider, "drawLineSlider", true);
  Set(_startPlayButton.Get(), "startPlayButton", false);
  HideBestRun();
}

// Runs for both OnPlaying and OnRestart: either one ends the drawing phase, so the gauge and Go!
// are put away.
void UIMediator::OnStartPlay() {
  Set(_drawLineSlider.Get(), "drawLineSlider", false);
  Set(_startGameButton.Get(), "startGameButton", false);
}

void UIMediator::ShowEnemyIcon() { Set(_enemyIconParent.Get(), "enemyIconParent", true); }
void UIMediator::HideEnemyIcon() { Set(_enemyIconParent.Get(), "enemyIconParent", false); }
void UIMediator::ShowRestartButton() { Set(_restartLevelButton2.Get(), "restartLevelButton2", true); }
void UIMediator::HideRestartButton() { Set(_restartLevelButton2.Get(), "restartLevelButton2", false); }

}  // namespace game
