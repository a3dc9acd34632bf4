// One drawn stroke: samples points, draws a polyline, spawns spheres and spends ink; hands its spheres
// over one per frame when driving begins.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Task.h"
#include "engine/render/components/LineRenderer.h"

namespace engine {
class Slider;
}

namespace game {

class GameManager;
class Config;
class SphereConnector;

class Line : public engine::Component {
 public:
  /// Offers the next surface point under the held pointer (the input controller's drawing step).
  void SetPosition(engine::Vec3 position);

  const std::vector<engine::Ref<SphereConnector>>& Spheres() const { return _sphereConnectors; }
  /// The ink this stroke has taken from the gauge.
  float InkSpent() const { return _inkSpent; }
  /// Takes the stroke back while drawing: its spheres go at once with every joint that ties them to anything,
  /// the parts they touched forget them, the ink they cost returns to the gauge (never above full), and the
  /// stroke itself goes. Returns how many spheres went.
  size_t Undo();
  const std::vector<engine::Vec3>& Points() const { return _points; }
  /// Draws the stroke again from the points an earlier stroke took (its Points), one SetPosition each, so it
  /// spawns the same spheres and spends the same ink; an empty gauge does not start driving meanwhile.
  void Lay(const std::vector<engine::Vec3>& points);

  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool CanAppend(engine::Vec3 pos, float distance) const;
  bool CanSpawn() const;
  void ActivateSpheres();
  void MakeDebris(SphereConnector& s);
  engine::Task ActivateRoutine();
  SphereConnector* Spawn(engine::Vec3 at, const std::string* name);

  engine::Ref<engine::LineRenderer> _renderer;
  engine::TemplateRef _sphereConnector;
  std::vector<engine::Ref<SphereConnector>> _sphereConnectors;
  std::vector<engine::Vec3> _points;
  GameManager* _gameManager = nullptr;
  engine::Ref<engine::Slider> _slider;
  Config* _config = nullptr;
  int _lastPointIndex = 0;
  float _inkSpent = 0;
  bool _subscribed = false;
  bool _laying = false;
};

}  // namespace game
