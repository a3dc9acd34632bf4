// A polyline through world points: how a stroke is drawn.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;  ///< world positions
  float width = 0.15f;
  Color color{0.1f, 0.1f, 0.1f, 1};
  /// Drawn over the world's meshes instead of behind them (a stroke across the body stays visible).
  bool onTop = false;

  int positionCount() const { return int(points.size()); }
  void AddPoint(Vec3 p) { points.push_back(p); }
  void Describe(FieldVisitor& v) override {
    v.Field("points", points);
    v.Field("width", width);
    v.Field("color", color);
    v.Field("onTop", onTop);
  }
};

}  // namespace engine
