// What a level's vehicles must have to fight, checked when the level is loaded.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

/// Throws an engine::AssetError naming the level's file when a vehicle body (the player's or an enemy's) has
/// no Weapon on it or below it: the launch arms the first weapon below each body, so it would fight unarmed.
void CheckVehiclesArmed(const std::string& levelPath, engine::GameObject& root);

}  // namespace game
