#include "game/drawing/Line.h"

#include <set>

#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Slider.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/drawing/SphereInitializer.h"
#include "game/ui/UIMediator.h"

namespace game {

namespace {
// Fixed numbers of the stroke, not configuration: the ink level that ends drawing and the gap that
// earns a midpoint sphere.
constexpr float EmptyInk = 0.1f;
constexpr float MidpointGap = 0.55f;
}  // namespace

void Line::Describe(engine::FieldVisitor& v) {
  v.Field("_renderer", _renderer);
  engine::RequiredTemplate(v, "_sphereConnector", _sphereConnector, "the sphere template a stroke lays");
}

void Line::OnCreate() {
  _gameManager = ServiceLocator::GameManager();
  _config = ServiceLocator::Config();
  _slider = ServiceLocator::UIMediator()->DrawLineSlider();
  _gameManager->OnPlaying.Add(this, &Line::ActivateSpheres);
  _subscribed = true;
  if (LevelPrefab* level = ServiceLocator::LevelCreator()->CurrentLevel())
    gameObject().SetParent(&level->gameObject());
}

void Line::OnDestroy() {
  if (_subscribed) _gameManager->OnPlaying.Remove(this, &Line::ActivateSpheres);
}

bool Line::CanAppend(engine::Vec3 pos, float distance) const {
  const engine::LineRenderer* r = _renderer.Get();
  if (!r || r->points.empty()) return true;
  return engine::Distance(r->points.back(), pos) > distance;
}

bool Line::CanSpawn() const {
  if (_points.size() == 1) return true;
  return engine::Distance(_points[size_t(_lastPointIndex)], _points.back()) > _config->DistanceBetweenSpawn;
}

SphereConnector* Line::Spawn(engine::Vec3 at, const std::string* name) {
  engine::GameObject& obj = scene().templates()->Instantiate(
      scene(), _sphereConnector, at, engine::Quat::Euler(0, 90, 0), nullptr, [name](engine::GameObject& o) {
        if (name) o.SetName(*name);
      });
  return obj.GetComponent<SphereConnector>();
}

void Line::SetPosition(engine::Vec3 p) {
  if (!CanAppend(p, _config->LineResolution)) return;

  engine::Slider* slider = _slider.Get();
  if (slider && slider->value() <= EmptyInk && !_config->IsCreatingEnemy && !_laying &&
      _gameManager->OnPlaying.HasHandlers()) {
    _gameManager->OnPlaying.Raise();
    // A stroke begun on the last drop of ink has handed over nothing and destroyed itself in that raising: a
    // sphere spawned now would never be handed over and would hang, kinematic and unseen, as an
    // anchor of the vehicle.
    if (_sphereConnectors.empty()) return;
  }

  _points.push_back(p);
  if (CanSpawn()) {
    if (slider) {
      const float before = slider->value();
      slider->SetValue(before - _config->LineResolution);
      _inkSpent += before - slider->value();  // the gauge keeps within its range: count what it really gave
    }
    // Spacing guard: only reached when the last sphere has moved since it was spawned.
    if (!_sphereConnectors.empty()) {
      SphereConnector* last = _sphereConnectors.back().Get();
      if (last && engine::Distance(last->transform().position(), p) <= _config->DistanceBetweenSpawn) return;
    }
    size_t n = _sphereConnectors.size();
    std::string name = "Connector" + std::to_string(n);
    SphereConnector* s = Spawn(p, &name);
    if (n > 0) {
      SphereConnector* q = _sphereConnectors.back().Get();
      if (q && engine::Distance(s->transform().position(), q->transform().position()) > MidpointGap) {
        SphereConnector* m = Spawn((s->transform().position() + q->transform().position()) * 0.5f, nullptr);
        m->SetNeighborn(q);
        s->SetNeighborn(m);
        _sphereConnectors.emplace_back(m);
      } else {
        s->SetNeighborn(q);
      }
    }
    _sphereConnectors.emplace_back(s);
    _lastPointIndex = int(_points.size()) - 1;
  }
  if (engine::LineRenderer* r = _renderer.Get()) r->AddPoint(p);
}

void Line::Lay(const std::vector<engine::Vec3>& points) {
  _laying = true;
  for (engine::Vec3 p : points) SetPosition(p);
  _laying = false;
}

void Line::ActivateSpheres() { ActivateRoutine(); }

size_t Line::Undo() {
  // In the order the stroke spawned them, not in memory order: the order identities end in decides which
  // slots the next objects take, and so the order physics and the log see them in.
  std::vector<engine::GameObject*> going;
  std::set<const engine::GameObject*> lookup;  // for the membership tests alone
  for (auto& s : _sphereConnectors)
    if (s && lookup.insert(&s->gameObject()).second) going.push_back(&s->gameObject());
  auto isGoing = [&](const engine::GameObject& o) { return lookup.count(&o) > 0; };
  auto goes = [&](const engine::Component* c) { return !c || isGoing(c->gameObject()); };
  auto tiesToGoing = [&](const engine::Ref<engine::HingeJoint>& j) {
    return !j || goes(j.Get()) || (j->connectedBody && goes(j->connectedBody.Get()));
  };
  // What stays forgets what goes, so the vehicle is as if the stroke had never been drawn.
  for (ConnectedPart* part : scene().FindAll<ConnectedPart>()) {
    if (isGoing(part->gameObject())) continue;
    std::erase_if(part->ConnectedParts, [&](const engine::Ref<ConnectedPart>& p) { return goes(p.Get()); });
    std::erase_if(part->JointHolders, tiesToGoing);
    if (auto* sphere = dynamic_cast<SphereConnector*>(part)) {
      for (auto& j : sphere->HingeJoints)
        if (j && j->connectedBody && goes(j->connectedBody.Get())) scene().DestroyImmediate(j.Get());
      std::erase_if(sphere->HingeJoints, tiesToGoing);
    }
  }
  if (InputController* input = ServiceLocator::InputController())
    std::erase_if(input->SphereInitializers, [&](const auto& i) { return !i || goes(i.Get()); });
  for (engine::GameObject* g : going) scene().DestroyImmediate(g);
  if (engine::Slider* slider = _slider.Get())
    slider->SetValue(std::min(slider->maxValue(), slider->value() + _inkSpent));
  scene().log().Emit("undo", {{"spheres", going.size()}, {"ink", _inkSpent}});
  scene().DestroyImmediate(&gameObject());
  return going.size();
}

void Line::MakeDebris(SphereConnector& s) {
  // Loose debris lands and lies on the ground: its initializer goes at once (turning its collider solid, so
  // it no longer falls through the ground as a trigger) and can tie it to no wheel or body it falls past.
  if (auto* init = s.gameObject().GetComponent<SphereInitializer>()) scene().DestroyImmediate(init);
  if (s.Rb) s.Rb->SetKinematic(false);
}

engine::Task Line::ActivateRoutine() {
  InputController* input = ServiceLocator::InputController();
  for (size_t i = 0;; ++i) {
    if (i >= _sphereConnectors.size()) {
      scene().Destroy(&gameObject());
      co_return;
    }
    // A sphere destroyed outright before play (a destroyer volume) is skipped.
    if (SphereConnector* s = _sphereConnectors[i].Get()) {
      if (s->MeshRenderer()) s->MeshRenderer()->SetEnabled(true);
      if (!s->JointHolders.empty() || !s->HingeJoints.empty() || !s->ConnectedParts.empty())
        input->SphereConnectors.emplace_back(s);
      else
        MakeDebris(*s);
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
