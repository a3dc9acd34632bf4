// The input controller's physics steps (drawing and driving) and the launch of the driving phase.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/camera/TargetGroup.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/input/Joystick.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "game/camera/CameraController.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/LevelPrefab.h"
#include "game/core/Replays.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/Line.h"
#include "game/drawing/SphereConnector.h"
#include "game/drawing/SphereInitializer.h"
#include "game/ui/UIMediator.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/Weapon.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace game {

namespace {
constexpr float RayLength = 1000;

// Turns layer numbers into a bit mask: {6} gives 64, {0, 3} gives 9, an empty list gives 0.
// Numbers outside 0 to 31 are skipped, since shifting a 32-bit value that far is undefined.
uint32_t MaskOf(const std::vector<int>& layers) {
  uint32_t m = 0;
  for (int l : layers)
    if (l >= 0 && l < 32) m |= 1u << l;
  return m;
}
}  // namespace

void InputController::StartLine(engine::Vec3 at) {
  if (_replays) _replays->Record(AttemptRecord::Act::NewLine, at);
  NewLine(at);
}

void InputController::DrawTo(engine::Vec3 at) {
  if (_replays) _replays->Record(AttemptRecord::Act::Point, at);
  _currentLines.back()->SetPosition(at);
}

void InputController::PerformAct(const AttemptRecord::Step& act) {
  switch (act.act) {
    case AttemptRecord::Act::NewLine:
      NewLine(act.point);
      break;
    case AttemptRecord::Act::Point:
      std::erase_if(_currentLines, [](const engine::Ref<Line>& l) { return !l; });
      if (!_currentLines.empty() && _phase == GamePhase::Prepare)
        _currentLines.back()->SetPosition(act.point);
      break;
    case AttemptRecord::Act::LayLine:
      LayDrawing({act.points});
      break;
    case AttemptRecord::Act::Undo:
      UndoLastStroke();
      break;
    case AttemptRecord::Act::Prepare:
    case AttemptRecord::Act::Launch:
      break;  // the record's own, raised by it
  }
}

Line* InputController::NewLine(engine::Vec3 at) {
  engine::GameObject& obj =
      scene().templates()->Instantiate(scene(), _linePrefab, at, engine::Quat::Identity());
  Line* line = obj.GetComponent<Line>();
  _currentLines.emplace_back(line);
  return line;
}

void InputController::DrawingStep() {
  if (_replays && _replays->Playing()) {
    // A replay draws what the recorded steps drew, whatever the pointer does.
    for (const AttemptRecord::Step* act : _replays->StepActs()) PerformAct(*act);
    return;
  }
  engine::Camera* camera = _camera.Get();
  auto* physics = scene().GetService<engine::PhysicsSystem>();
  if (!camera || !physics) return;
  engine::Input& input = scene().input();
  if (input.PointerWentDown()) _waitForPress = false;
  if (_waitForPress) {
    _stepPointer.reset();
    _stepHit.reset();
    return;
  }
  const engine::Vec2 at = StepPointer();
  _ray = camera->ScreenPointToRay(at);
  auto hit = physics->Raycast(_ray, RayLength, MaskOf(_layerMask));
  const bool held = input.PointerHeld();
  const std::optional<engine::Vec2> lastPointer =
      std::exchange(_stepPointer, held ? std::optional(at) : std::nullopt);
  std::optional<engine::Vec3> lastHit = std::exchange(_stepHit, std::nullopt);
  if (!hit || !hit->collider) return;
  if (held) _stepHit = hit->point;
  if (input.PointerWentDown()) {
    StartLine(hit->point);
    lastHit.reset();
  }
  if (held) {
    std::erase_if(_currentLines, [](const engine::Ref<Line>& l) { return !l; });
    if (_currentLines.empty()) {
      StartLine(hit->point);
    } else if (lastHit && lastPointer) {
      FillJump(*lastPointer, *lastHit, at, hit->point);
      // A point in between emptied the gauge: driving has begun and takes no more points.
      if (_phase != GamePhase::Prepare) return;
    }
    DrawTo(hit->point);
  }
}

engine::Vec2 InputController::StepPointer() {
  const engine::Input& input = scene().input();
  const engine::Vec2 target = input.PointerPosition();
  if (!_stepPointer || input.PointerWentDown()) return target;
  // The steps still to come in this frame: the frame loop runs one while a whole step of game time is left,
  // with the same tolerance. The last step of a frame sees the frame's own pointer.
  const engine::Time& t = scene().time();
  const double later = std::floor((t.stepAccumulator + 1e-9) / double(t.fixedDeltaTime));
  if (!(later >= 1)) return target;
  return *_stepPointer + (target - *_stepPointer) * float(1 / (later + 1));
}

void InputController::FillJump(engine::Vec2 from, engine::Vec3 fromHit, engine::Vec2 to, engine::Vec3 toHit) {
  // Up to the sphere spacing a jump is one segment, as from a pointer read every step. Beyond it the stroke
  // takes the points between, so finely that it keeps points and spaces spheres as along a slow stroke:
  // coarser, each kept point would overshoot the sampling step and a sphere its spacing, which adds
  // midpoint spheres a slow stroke does not get.
  const float length = engine::Distance(fromHit, toHit);
  const float spacing = _config->LineResolution / 20;
  if (!(length > _config->DistanceBetweenSpawn) || !(spacing > 0)) return;
  auto* physics = scene().GetService<engine::PhysicsSystem>();
  engine::Camera* camera = _camera.Get();
  const int pieces = int(std::ceil(length / spacing));
  for (int i = 1; i < pieces && _phase == GamePhase::Prepare; ++i) {
    // Each point is cast on its own, so a pointer that crossed off the surface in between leaves a gap.
    const engine::Vec2 at = from + (to - from) * (float(i) / float(pieces));
    auto hit = physics->Raycast(camera->ScreenPointToRay(at), RayLength, MaskOf(_layerMask));
    if (hit && hit->collider) DrawTo(hit->point);
  }
}

bool InputController::HasDrawing() const {
  if (_phase != GamePhase::Prepare) return false;
  for (const auto& l : _currentLines)
    if (l) return true;
  return false;
}

void InputController::UndoLastStroke() {
  if (!CanUndo()) return;
  if (_replays) _replays->Record(AttemptRecord::Act::Undo);
  std::erase_if(_currentLines, [](const engine::Ref<Line>& l) { return !l; });
  Line* last = _currentLines.back().Get();
  _currentLines.pop_back();
  last->Undo();
  _waitForPress = scene().input().PointerHeld();
}

void InputController::DrivingStep() {
  engine::Vec2 stick = _joystick ? _joystick->Direction() : engine::Vec2{};
  if (_replays) {
    if (_replays->Playing())
      stick = _replays->StepStick();
    else
      _replays->RecordStick(stick);
  }
  auto mean = WheelConnectedPart::DriveFrontWheels(Wheels, stick.x * _config->RotateSpeed,
                                                   _config->MoveSpeed * stick.y);
  if (mean)
    if (engine::GameObject* center = PlayerCenter.Get()) {
      engine::Vec3 c = center->transform().position();
      center->transform().SetPosition(c + (*mean - c) * 0.1f);
    }
}

engine::Object& InputController::LevelOwner() {
  if (LevelPrefab* level = ServiceLocator::LevelCreator()->CurrentLevel()) return level->gameObject();
  return gameObject();
}

void InputController::Launch() {
  SetPhase(GamePhase::None);
  CameraController* cc = ServiceLocator::CameraController();
  if (engine::GameObject* old = PlayerCenter.Get()) {
    cc->FollowTarget.clear();
    scene().DestroyImmediate(old);
  }
  engine::GameObject& center = scene().CreateObject("CameraFollowTarget");
  PlayerCenter = &center;
  if (LevelPrefab* level = ServiceLocator::LevelCreator()->CurrentLevel())
    center.SetParent(&level->gameObject());
  cc->TargetGroup()->AddMember(&center, 1, 0);
  SettleThenDrive({LevelOwner()});
}

engine::Task InputController::SettleThenDrive(engine::OwnedBy /*level*/) {
  engine::Ref<InputController> self = this;
  co_await engine::WaitMs(self.Required()->_config->DelayBetweenPlay);
  // The level ended while the vehicle settled (a developer's result): nothing is driven after it.
  if (!self || self->_phase != GamePhase::None || !self->Drive()) co_return;
  co_await engine::NextFrame();
  ServiceLocator::UIMediator()->ShowPauseButton();
}

bool InputController::Drive() {
  CameraController* cc = ServiceLocator::CameraController();
  for (auto& init : SphereInitializers)
    if (SphereInitializer* s = init.Get()) scene().DestroyImmediate(s);
  SphereInitializers.clear();
  for (size_t i = 0; i < Wheels.size(); ++i)
    if (WheelConnectedPart* w = Wheels[i].Get())
      if (w->Rb) w->Rb->SetKinematic(false);
  if (PlayerCenter) cc->FollowTarget.emplace_back(PlayerCenter.Get());

  game::PlayerConnectedPart* body = PlayerConnectedPart.Get();
  if (!body) {
    _gameManager->RaiseFailed("body");
    return false;
  }
  if (engine::Joystick* j = _joystick.Get()) j->gameObject().SetActive(true);
  if (body->Rb) body->Rb->SetKinematic(false);
  SetPhase(GamePhase::Playing);
  if (_config->IsCreatingEnemy) {
    CreateEnemy();
  } else {
    body->gameObject().SetLayer(PlayerLayer);
    if (Weapon* w = body->gameObject().GetComponentInChildren<Weapon>()) w->Init();
    if (body->Collider) body->Collider->SetTrigger(false);
    for (auto& w : Wheels)
      if (w) w->gameObject().SetLayer(PlayerWheelsLayer);
    for (auto& s : SphereConnectors)
      if (SphereConnector* sphere = s.Get()) {
        sphere->gameObject().SetLayer(PlayerLayer);
        sphere->EnablePhysics();
      }
    for (Enemy* enemy : scene().FindAll<Enemy>()) {
      enemy->ActivateEnemy();
      if (Weapon* w = enemy->gameObject().GetComponentInChildren<Weapon>()) w->Init();
    }
  }
  size_t joints = 0, held = 0;
  for (auto& s : SphereConnectors)
    if (s) joints += s->HingeJoints.size() + (s->HasContactWithPlayer ? 1 : 0);
  for (auto& w : Wheels) held += w && w->LiveHolderCount() > 0;
  scene().log().Emit("vehicle", {{"spheres", SphereConnectors.size()}, {"joints", joints}, {"wheels", held}});
  return true;
}

// Launch calls this only after checking the body, which is used here without a null check.
void InputController::CreateEnemy() {
  game::PlayerConnectedPart* body = PlayerConnectedPart.Get();
  // Searches the scene instead of using SphereConnectors, so loose spheres that ActivateRoutine
  // left out of that list are included too.
  std::vector<SphereConnector*> spheres = scene().FindAll<SphereConnector>();
  Enemy& enemy = body->gameObject().AddComponent<Enemy>();
  enemy.Initialize(*body, Wheels);
  body->gameObject().SetLayer(EnemyLayer);
  // With no sphere drawn the mean is undefined: the new object then stands where the body is.
  engine::Vec3 mean = body->transform().position();
  if (!spheres.empty()) {
    engine::Vec3 sum{};
    for (SphereConnector* s : spheres) sum += s->transform().position();
    mean = sum / float(spheres.size());
  }
  engine::GameObject& root = scene().CreateObject("Enemy");
  // Spheres at x 1 and x 3 put the root at x 2. It is placed before the parts are attached, so the
  // move does not carry them along, and EnemyExport later takes its x and z as the template's
  // origin.
  root.transform().SetPosition(mean);
  if (LevelPrefab* level = ServiceLocator::LevelCreator()->CurrentLevel())
    root.SetParent(&level->gameObject());
  body->gameObject().SetParent(&root);
  for (auto& w : Wheels)
    if (WheelConnectedPart* wheel = w.Get()) {
      wheel->gameObject().SetLayer(EnemyWheelsLayer);
      wheel->gameObject().SetParent(&root);
    }
  for (SphereConnector* s : spheres) {
    s->gameObject().SetLayer(EnemyLayer);
    s->gameObject().SetParent(&root);
  }
  // Removes only the PlayerConnectedPart component; its object stays as the enemy's body. It comes
  // last because the lines above still reach that object through it.
  scene().Destroy(body);
  _createdEnemy = &root;
}

}  // namespace game
