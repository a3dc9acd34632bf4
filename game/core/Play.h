// Whether the fight is on, and the player's vehicle as the drawing and the launch built it: what the vehicle
// rules read, without seeing the input controller that keeps them.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/GamePhase.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class PlayerConnectedPart;
class SphereConnector;
class SphereInitializer;
class WheelConnectedPart;

/// The player's vehicle. The input controller is one (it fills the lists while drawing and at the launch).
struct PlayerVehicle {
  /// The physics layers the launch puts the vehicles on (their collisions are in assets/physics.json).
  static constexpr int EnemyWheelsLayer = 11;
  static constexpr int PlayerWheelsLayer = 8;
  static constexpr int EnemyLayer = 10;
  static constexpr int PlayerLayer = 9;

  /// The camera's follow point for the player's vehicle ("CameraFollowTarget"), made by the launch.
  engine::Ref<engine::GameObject> PlayerCenter;
  std::vector<engine::Ref<SphereInitializer>> SphereInitializers;
  engine::Ref<game::PlayerConnectedPart> PlayerConnectedPart;
  std::vector<engine::Ref<WheelConnectedPart>> Wheels;
  /// The player's connected spheres; the same list object is the body's Connections. Never replaced.
  std::vector<engine::Ref<SphereConnector>> SphereConnectors;
};

/// The level's phase as the input controller holds it; empty before the wiring.
std::optional<GamePhase> Phase();
/// True while the launched vehicles fight: the input controller is wired, alive and in its playing phase.
bool InPlay();
/// Where the player's body stands; empty while none is drawn.
std::optional<engine::Vec3> PlayerBodyPosition();
/// The player's vehicle; null before the wiring and after the scene ends.
PlayerVehicle* Player();

}  // namespace game
