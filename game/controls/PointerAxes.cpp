/*
 * Turns pointer positions into movement by subtracting a stored position that Frame renews, so
 * every read between two Frame calls measures from the same origin.
 */
#include "game/controls/PointerAxes.h"

#include <string>

#include "engine/core/Scene.h"

namespace game {

PointerAxes::PointerAxes(engine::Scene& scene) : scene_(scene), last_(scene.input().PointerPosition()) {}

// Looks the system up first, so later calls share one origin.
PointerAxes& PointerAxes::Of(engine::Scene& scene) {
  if (auto* axes = scene.GetService<PointerAxes>()) return *axes;
  return scene.AddSystem<PointerAxes>(scene);
}

float PointerAxes::Axis(std::string_view name) const {
  const engine::Vec2 now = scene_.input().PointerPosition();
  if (name == "Mouse X") return now.x - last_.x;
  if (name == "Mouse Y") return now.y - last_.y;
  return scene_.input().Axis(std::string(name));
}

void PointerAxes::Frame(float) { last_ = scene_.input().PointerPosition(); }

}  // namespace game
