/*
 * Moves the controller through the phases of an attempt as the game manager's events fire, and
 * keeps the launched strokes for later use. Preparing clears the last attempt's state and opens
 * drawing; playing starts the launch, and a fixed step then goes to the drawing or the driving
 * code by phase. A win, failure or restart closes the attempt. A frame after launch the strokes
 * are stored twice: one copy is handed back once for a retry, the other outlives a win.
 */
#include "game/drawing/InputController.h"

#include "engine/camera/Camera.h"
#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "game/camera/CameraController.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/Replays.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/Line.h"

namespace game {

// No value means no controller is registered, which differs from GamePhase::None, the phase a
// launch sets while the vehicle settles.
std::optional<GamePhase> Phase() {
  if (InputController* input = ServiceLocator::InputController()) return input->GamePhase();
  return std::nullopt;
}

bool InPlay() {
  InputController* input = ServiceLocator::InputController();
  return input && input->IsAlive() && input->GamePhase() == GamePhase::Playing;
}

PlayerVehicle* Player() { return ServiceLocator::InputController(); }

void InputController::Describe(engine::FieldVisitor& v) {
  v.Field("_joystick", _joystick);
  engine::RequiredTemplate(v, "_linePrefab", _linePrefab, "the stroke template to draw with");
  v.Field("_layerMask", _layerMask);
}

void InputController::Construct(GameManager* gameManager, Config* config) {
  _gameManager = gameManager;
  Subscribe(true);
  _config = config;
}

void InputController::Inject(Container& c) { Construct(&c.Resolve<GameManager>(), &c.Resolve<Config>()); }

// Adds or removes the whole table at once; the _subscribed flag makes a repeated call harmless, so
// no handler is attached twice.
void InputController::Subscribe(bool on) {
  if (!_gameManager || _subscribed == on) return;
  _subscribed = on;
  GameManager& gm = *_gameManager;
  using Handler = void (InputController::*)();
  // In this order: the launch relies on PlayingPhase running before handlers added later.
  const std::pair<GameEvent*, Handler> table[] = {{&gm.OnPreparePhase, &InputController::Enable},
                                                  {&gm.OnPreparePhase, &InputController::PreparePhase},
                                                  {&gm.OnPlaying, &InputController::PlayingPhase},
                                                  {&gm.OnStart, &InputController::Disable},
                                                  {&gm.OnStart, &InputController::RemoveFollowMember},
                                                  {&gm.OnStart, &InputController::ForgetLaunchedDrawing},
                                                  {&gm.OnFailed, &InputController::Disable},
                                                  {&gm.OnComplete, &InputController::Disable},
                                                  {&gm.OnFailed, &InputController::CompletePhase},
                                                  {&gm.OnComplete, &InputController::CompletePhase},
                                                  {&gm.OnRestart, &InputController::CompletePhase},
                                                  {&gm.OnComplete, &InputController::ForgetKeptDrawing}};
  engine::SubscribeEach(on, this, table);
}

void InputController::OnCreate() {
  _camera = scene().GetService<engine::Camera>();
  _replays = scene().GetService<Replays>();
  if (_replays) {
    // The callback holds a Ref rather than `this`, because the replay service outlives this
    // controller and may still call it afterwards.
    engine::Ref<InputController> self = this;
    _replays->SetDrawingActs([self](const AttemptRecord::Step& act) {
      if (InputController* input = self.Get()) input->PerformAct(act);
    });
  }
}

void InputController::OnDestroy() { Subscribe(false); }

void InputController::UnPause() { scene().time().timeScale = 1; }

void InputController::SetPhase(game::GamePhase phase) {
  _phase = phase;
  scene().log().Emit("phase", {{"phase", ToString(phase)}});
}

void InputController::OnStep() {
  switch (_phase) {
    case GamePhase::Playing:
      DrivingStep();
      break;
    case GamePhase::Prepare:
      DrawingStep();
      break;
    case GamePhase::Complete:
    // None covers the settling delay after a launch, so steps in that time neither draw nor drive.
    case GamePhase::None:
      break;
  }
}

void InputController::Enable() { SetEnabled(true); }

// Hides the joystick as well; Enable does not bring it back, Drive does once the vehicle has
// settled.
void InputController::Disable() {
  if (engine::Joystick* j = _joystick.Get()) j->gameObject().SetActive(false);
  SetEnabled(false);
}

// Undoes the AddMember that Launch did for the previous attempt's centre.
void InputController::RemoveFollowMember() {
  if (engine::GameObject* center = PlayerCenter.Get())
    if (CameraController* cc = ServiceLocator::CameraController()) cc->TargetGroup()->RemoveMember(center);
}

// Complete means the attempt is over, not that it was won: failure and restart end here too.
void InputController::CompletePhase() { SetPhase(GamePhase::Complete); }

void InputController::PreparePhase() {
  if (engine::Joystick* j = _joystick.Get()) j->Release();
  Wheels.clear();
  SphereConnectors.clear();
  _currentLines.clear();
  // Otherwise the first stroke could be joined to where the pointer was in the previous attempt.
  _stepPointer.reset();
  _stepHit.reset();
  // Only the attempt right after a launch gets its vehicle back (the retry takes it before this phase opens).
  ForgetKeptDrawing();
  ForgetLaunchedDrawing();
  SetPhase(GamePhase::Prepare);
}

void InputController::PlayingPhase() {
  KeepLaunchedDrawing({LevelOwner()}, _currentLines);
  Launch();
}

// Also on a win: a won level is not tried again.
void InputController::ForgetKeptDrawing() {
  _keptStrokes.clear();
  _keptLevel.clear();
}

// `lines` is taken by value, so the list survives the wait even if _currentLines is cleared
// meanwhile. After the wait, members are reached only through `self`, which is empty if the
// controller is gone.
engine::Task InputController::KeepLaunchedDrawing(engine::OwnedBy /*level*/,
                                                  std::vector<engine::Ref<Line>> lines) {
  engine::Ref<InputController> self = this;
  co_await engine::NextFrame();
  InputController* input = self.Get();
  if (!input) co_return;
  input->ForgetKeptDrawing();
  for (const auto& line : lines)
    if (line && !line->Spheres().empty()) input->_keptStrokes.push_back(line->Points());
  if (LevelCreator* creator = ServiceLocator::LevelCreator()) input->_keptLevel = creator->CurrentTemplate();
  // A separate copy, since a win clears _keptStrokes but must leave this one.
  input->_launchedStrokes = input->_keptStrokes;
}

InputController::Drawing InputController::TakeKeptDrawing() {
  LevelCreator* creator = ServiceLocator::LevelCreator();
  Drawing kept;
  if (creator && creator->CurrentLevel() && _keptLevel == creator->CurrentTemplate())
    kept = std::move(_keptStrokes);
  // Forgotten even when the level did not match: strokes kept on one level and asked for on
  // another come back empty and are gone.
  ForgetKeptDrawing();
  return kept;
}

void InputController::LayDrawing(const Drawing& strokes) {
  if (_phase != GamePhase::Prepare) return;
  for (const auto& points : strokes)
    if (!points.empty()) {
      // One act per stroke, which PerformAct later passes back here as a one-stroke drawing. Three
      // strokes with the second empty record two acts.
      if (_replays) _replays->Record(AttemptRecord::Act::LayLine, {}, points);
      NewLine(points.front())->Lay(points);
    }
}

}  // namespace game
