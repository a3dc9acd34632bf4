#include "game/vehicle/SphereConnectorDestroyer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/components/BoxCollider.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Damage.h"

namespace game {

namespace {
constexpr float Lifetime = SphereConnectorDestroyer::LifetimeMs / 1000.0f;

// The 12 edges of a box as one line: both squares round, then the three uprights not yet drawn, going back
// along a drawn edge between them.
std::vector<engine::Vec3> BoxEdges(const engine::Transform& t, engine::Vec3 center, engine::Vec3 size) {
  const engine::Vec3 h = size * 0.5f;
  auto corner = [&](float x, float y, float z) {
    return t.TransformPoint(center + engine::Vec3{x * h.x, y * h.y, z * h.z});
  };
  const engine::Vec3 b[4] = {corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)};
  const engine::Vec3 u[4] = {corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1)};
  return {b[0], b[1], b[2], b[3], b[0], u[0], u[1], u[2], u[3], u[0], u[1], b[1], b[2], u[2], u[3], b[3]};
}
}  // namespace

void SphereConnectorDestroyer::Describe(engine::FieldVisitor& v) {
  v.Field("_shell", _shell);
  v.Field("_timer", _timer);
  v.Field("_edges", _edges);
}

float SphereConnectorDestroyer::TimeLeft() const {
  if (_bornAt < 0) return 1;
  return std::clamp(1.0f - float(scene().time().gameTime - _bornAt) / Lifetime, 0.0f, 1.0f);
}

void SphereConnectorDestroyer::OnFirstFrame() {
  _bornAt = scene().time().gameTime;
  if (engine::MeshRenderer* timer = _timer.Get()) _timerSize = timer->size;
  if (engine::LineRenderer* edges = _edges.Get())
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>())
      edges->points = BoxEdges(transform(), box->center, box->size);
  DestroyLater();
}

void SphereConnectorDestroyer::OnFrame() {
  const float left = TimeLeft(), age = (1 - left) * Lifetime;
  // The pulse quickens from 1.5 to 5 a second as the time runs out (the phase is the integral of that rate).
  const float pulse =
      0.5f + 0.5f * std::sin(2 * engine::Pi * (1.5f * age + 3.5f / (2 * Lifetime) * age * age));
  if (engine::MeshRenderer* shell = _shell.Get()) shell->color.a = 0.3f + 0.35f * pulse;
  if (engine::MeshRenderer* timer = _timer.Get()) {
    // Drains downwards: the top comes down, the bottom stays.
    timer->size.y = _timerSize.y * left;
    timer->offset.y = -0.5f * _timerSize.y * (1 - left);
  }
  if (engine::LineRenderer* edges = _edges.Get())
    edges->color.a = left > 1.0f / 3 ? 1.0f : 0.35f + 0.65f * pulse;
}

engine::Task SphereConnectorDestroyer::DestroyLater() {
  co_await engine::WaitMs(LifetimeMs);
  scene().Destroy(&gameObject());
}

void SphereConnectorDestroyer::OnTriggerBegin(engine::Collider& other) {
  engine::GameObject& obj = other.gameObject();
  if (!obj.GetComponent<SphereConnector>()) return;
  // Outright, without the removal routine: no joint bookkeeping, no particles, no OnLoseConnections.
  NoteBreak(obj, "destroyer");
  scene().Destroy(&obj);
}

}  // namespace game
