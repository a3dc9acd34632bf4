/*
 * Drives one enemy vehicle and decides when it is finished. Two endless tasks redraw the steering
 * and throttle in _direction, and OnStep feeds them to the wheels, moves the camera centre along
 * and times how long the vehicle has been unable to fight. Losing the core, the wheels or the
 * fight leads through EndSelf to OnDestroy. There the driver leaves the list shared by all
 * drivers, and the last one out may complete the level.
 */
#include "game/vehicle/EnemyController.h"

#include <algorithm>

#include "engine/camera/TargetGroup.h"
#include "engine/core/Scene.h"
#include "game/camera/CameraController.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Play.h"
#include "game/core/ServiceLocator.h"
#include "game/vehicle/MainPart.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace game {

namespace {
// The scene's own components may already be gone when a driver is destroyed with the whole scene.
CameraController* Camera() {
  CameraController* cc = ServiceLocator::CameraController();
  return cc && cc->IsAlive() ? cc : nullptr;
}

engine::Vec3 MeanPosition(const std::vector<engine::Ref<WheelConnectedPart>>& wheels) {
  engine::Vec3 sum{};
  size_t n = 0;
  for (const auto& w : wheels)
    if (w) {
      sum += w->transform().position();
      ++n;
    }
  // Without a live wheel the sum is still zero and is returned as it is, which avoids dividing by
  // zero.
  return n ? sum / float(n) : sum;
}
}  // namespace

std::vector<engine::Ref<EnemyController>>& EnemyController::Controllers() {
  static std::vector<engine::Ref<EnemyController>> controllers;
  return controllers;
}

void EnemyController::Describe(engine::FieldVisitor& v) {
  v.Field("Wheels", Wheels);
  v.Field("MainPart", MainPart, engine::Required);
}

void EnemyController::OnFirstFrame() {
  // Set before the two tasks start, because both read their waiting time from it.
  _config = ServiceLocator::Config();
  CChangeDirection();
  CChangeSpeed();
  for (auto& w : Wheels)
    if (WheelConnectedPart* wheel = w.Get())
      wheel->OnLoseConnections.Add(this, &EnemyController::CheckWheelConnection);
  Controllers().emplace_back(this);
  _registered = true;
  if (game::MainPart* core = MainPart.Get()) {
    core->OnDie.Add(this, &EnemyController::DestroyComponent);
    _subscribedCore = core;
  }
}

engine::Task EnemyController::CChangeDirection() {
  for (;;) {
    // Steering uses half the range of the throttle: with a RotateSpeed of 100 the value passed on
    // lies between -50 and 50, while a MoveSpeed of 100 gives -100 to 100, negative meaning the
    // opposite direction.
    _direction.x = scene().random().Range(-0.5f, 0.5f);
    co_await engine::WaitSeconds(_config->DelayBetweenChangeDirection);
  }
}

engine::Task EnemyController::CChangeSpeed() {
  for (;;) {
    _direction.y = scene().random().Range(-1.0f, 1.0f);
    co_await engine::WaitSeconds(_config->DelayBetweenChangeSpeed);
  }
}

void EnemyController::OnStep() {
  auto mean = WheelConnectedPart::DriveFrontWheels(Wheels, _direction.x * _config->RotateSpeed,
                                                   _direction.y * _config->MoveSpeed);
  // The centre moves only when the wheels yield a mean position and AddFollowTarget has made a
  // centre; otherwise it stays where it was.
  if (mean)
    if (engine::GameObject* center = _gameObjectCenter.Get()) center->transform().SetPosition(*mean);
  // Tested before the play check, so a driver without wheels ends in any phase; OnDestroy still
  // completes the level only in play.
  if (Wheels.empty()) {
    EndSelf("wheels");
    return;
  }
  if (!InPlay()) return;
  std::string_view out =
      _out.Step(ReadPosture(transform(), Wheels, MainPart.Get()), scene().time().fixedDeltaTime);
  if (out.empty()) return;
  // NoteOut shows the core dead without raising OnDie, so DestroyComponent does not run and the
  // recorded reason is "out".
  NoteOut(gameObject(), MainPart.Get(), out);
  EndSelf("out");
}

void EnemyController::AddFollowTarget() {
  engine::GameObject& center = scene().CreateObject("EnemyCenter");
  _gameObjectCenter = &center;
  center.transform().SetPosition(MeanPosition(Wheels));
  if (CameraController* cc = Camera()) {
    cc->FollowTarget.emplace_back(&center);
    if (engine::TargetGroup* group = cc->TargetGroup()) group->AddMember(&center, 1, 0);
  }
}

void EnemyController::RemoveFollowTarget() {
  engine::GameObject* center = _gameObjectCenter.Get();
  if (!center) return;
  if (CameraController* cc = Camera())
    if (engine::TargetGroup* group = cc->TargetGroup()) group->RemoveMember(center);
}

void EnemyController::CheckWheelConnection() {
  // One call drops at most one wheel, the first in the list that no live joint holds.
  auto it = std::find_if(Wheels.begin(), Wheels.end(),
                         [](const auto& w) { return w && w->LiveHolderCount() == 0; });
  if (it == Wheels.end()) return;
  // Logged before the erase, since the iterator is still needed for the name; hence the minus one:
  // losing one of four wheels logs 3 left.
  scene().log().Emit(
      "wheel", {{"removed", (*it)->gameObject().name()},
                {"left", Wheels.size() - 1},
                {"vehicle", gameObject().parent() ? gameObject().parent()->name() : gameObject().name()}});
  Wheels.erase(it);
}

void EnemyController::DestroyComponent() {
  if (InPlay()) EndSelf("core");
}

void EnemyController::EndSelf(const char* why) {
  // The first reason wins. A second cause arriving before the destruction is done neither
  // overwrites it nor destroys the driver again.
  if (_endedBy) return;
  _endedBy = why;
  scene().Destroy(this);
}

void EnemyController::OnDestroy() {
  RemoveFollowTarget();
  // The centre goes with its driver: each attempt makes a new one, and a level left behind must not leave
  // them piling up at the top of the scene.
  if (engine::GameObject* center = _gameObjectCenter.Get()) scene().Destroy(center);
  // Done before the registration check below, so the core never keeps a handler of a destroyed
  // driver.
  if (game::MainPart* core = _subscribedCore.Get())
    core->OnDie.Remove(this, &EnemyController::DestroyComponent);
  // A driver destroyed before its first frame was never listed, so it logs nothing and cannot
  // complete the level.
  if (!_registered) return;
  auto& list = Controllers();
  // Must come before the empty test below: with two drivers listed, the first to end leaves one
  // and nothing happens, the second leaves none and completes the level. Dead references are swept
  // out too, or they would keep the list from ever being empty.
  std::erase_if(list, [this](const auto& c) { return !c || c.Get() == this; });
  scene().log().Emit("destroyed",
                     {{"what", "driver"},
                      {"name", gameObject().parent() ? gameObject().parent()->name() : gameObject().name()},
                      {"why", _endedBy ? _endedBy : "level"}});
  // Only a driver that ended itself completes the level: one destroyed with its level (a rebuild, the end of
  // the run) must never count as a win.
  if (_endedBy && list.empty() && InPlay()) {
    GameManager* gm = ServiceLocator::GameManager();
    if (gm) gm->RaiseComplete("enemies");
  }
}

}  // namespace game
