// How a host draws a vehicle's picture with its renderer (the enemy icons' drawing): a challenger's.
#pragma once

#include <functional>

namespace engine {
class GameObject;
class Renderer;
struct Image;
}  // namespace engine

namespace app {

using VehiclePicture = std::function<engine::Image(engine::Renderer&, const engine::GameObject& vehicle)>;

}  // namespace app
