// Which part of a built template an enemy icon pictures.
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace enemyicon {

/// The component type that marks an enemy vehicle.
inline constexpr std::string_view EnemyComponent = "Enemy";

/// A level's enemy: `marked` carries the Enemy component; `vehicle` is the child of the level root that holds
/// it (the whole vehicle, also when the marker sits on one of its parts).
struct LevelEnemy {
  engine::GameObject* vehicle = nullptr;
  engine::GameObject* marked = nullptr;
  explicit operator bool() const { return marked != nullptr; }
};

/// The first object below `level`, depth first in the order of the file, that carries an Enemy component;
/// inactive objects count (an enemy may wait inactive for the launch). Empty when there is none.
LevelEnemy FindLevelEnemy(engine::GameObject& level);

/// A level template's root carries a LevelPrefab; any other template is a vehicle of its own.
bool IsLevel(const engine::GameObject& root);

}  // namespace enemyicon
