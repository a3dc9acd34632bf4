// Holds the game phase and turns the player's input into play: strokes while drawing, wheels while driving.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/core/Container.h"
#include "game/core/GamePhase.h"
#include "game/core/Play.h"
#include "game/core/Replays.h"

namespace engine {
class Joystick;
class Camera;
}  // namespace engine

namespace game {

class GameManager;
class Config;
class Line;

class InputController : public engine::Component,
                        public IInjectable,
                        public IWheelController,
                        public PlayerVehicle {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void Construct(GameManager* gameManager, Config* config);
  void Inject(Container& c) override;

  game::GamePhase GamePhase() const { return _phase; }
  /// The "Enemy" object that the enemy-creation mode made of the drawn vehicle in this level, if any.
  engine::GameObject* CreatedEnemy() const { return _createdEnemy.Get(); }
  /// Sets the time scale to 1.
  void UnPause();
  /// While drawing: whether anything is drawn (a stroke of this drawing phase is left); Go! launches only
  /// then.
  bool HasDrawing() const;
  /// While drawing: whether a stroke of this drawing phase is left to take back.
  bool CanUndo() const { return HasDrawing(); }
  /// Takes back the newest stroke of this drawing phase (Line::Undo); nothing outside the drawing phase.
  void UndoLastStroke();
  using Drawing = std::vector<std::vector<engine::Vec3>>;
  /// The vehicle last launched on the live level, kept for its retry as the points each stroke took, in
  /// drawing order; handed over once (empty when none is kept for this level). Kept in memory from the launch
  /// until a win or the next drawing phase.
  Drawing TakeKeptDrawing();
  /// The drawing of the last launch on the live level, as TakeKeptDrawing's, kept through a win (a challenge
  /// is made of it) until the next level start or drawing phase; empty when none.
  const Drawing& LaunchedDrawing() const { return _launchedStrokes; }
  /// While drawing: lays strokes again through the stroke code, so their spheres, joints and ink come out as
  /// when they were drawn.
  void LayDrawing(const Drawing& strokes);

  void OnCreate() override;
  void OnStep() override;
  void OnDestroy() override;

 private:
  void Enable();
  void Disable();
  void RemoveFollowMember();
  void CompletePhase();
  void PreparePhase();
  void PlayingPhase();
  void ForgetKeptDrawing();
  void ForgetLaunchedDrawing() { _launchedStrokes.clear(); }
  void SetPhase(game::GamePhase phase);
  void DrawingStep();
  /// Where this step sees the pointer: its share of the way from where the last step saw it to where the
  /// frame has it.
  engine::Vec2 StepPointer();
  /// Offers the last stroke the surface points between the last step's pointer and this one's when their
  /// hits lie far apart.
  void FillJump(engine::Vec2 from, engine::Vec3 fromHit, engine::Vec2 to, engine::Vec3 toHit);
  void DrivingStep();
  Line* NewLine(engine::Vec3 at);
  /// The pointer's strokes, through the recording of the attempt.
  void StartLine(engine::Vec3 at);
  void DrawTo(engine::Vec3 at);
  /// A recorded act of the drawing, played by a replay.
  void PerformAct(const AttemptRecord::Step& act);
  void Launch();
  /// What belongs to the live level (its object, or this controller's before the first level): a rebuild ends
  /// the waits it owns.
  engine::Object& LevelOwner();
  /// The launch after the settling delay; owned by the level, so a rebuild during the delay ends it.
  engine::Task SettleThenDrive(engine::OwnedBy level);
  /// Opens the driving phase once the vehicle has settled; false when there is no body (the level fails).
  bool Drive();
  /// The strokes' points a frame after the launch: a stroke that ran out of ink takes its last point after
  /// the launch began.
  engine::Task KeepLaunchedDrawing(engine::OwnedBy level, std::vector<engine::Ref<Line>> lines);
  void CreateEnemy();
  void Subscribe(bool on);

  engine::Ref<engine::Joystick> _joystick;
  engine::TemplateRef _linePrefab;
  /// The drawing surface's layers, authored as a list of layer numbers.
  std::vector<int> _layerMask;
  std::vector<engine::Ref<Line>> _currentLines;
  GameManager* _gameManager = nullptr;
  Config* _config = nullptr;
  game::GamePhase _phase = game::GamePhase::Prepare;
  engine::Ref<engine::Camera> _camera;
  engine::Ray _ray;
  engine::Ref<engine::GameObject> _createdEnemy;
  // After an undo the held pointer draws nothing until it is pressed anew, or it would
  // extend an older stroke.
  bool _waitForPress = false;
  // The held pointer as the last drawing step saw it, and its surface point if it was on the surface.
  std::optional<engine::Vec2> _stepPointer;
  std::optional<engine::Vec3> _stepHit;
  bool _subscribed = false;
  Drawing _keptStrokes;
  Drawing _launchedStrokes;
  Replays* _replays = nullptr;  // the scene's, which outlives this controller
  std::string _keptLevel;       // the level template they were drawn on
};

}  // namespace game
