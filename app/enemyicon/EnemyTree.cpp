/*
 * Searches a built template's object tree for the first live object marked as an enemy, and tells
 * a level's root from a lone vehicle's.
 */
#include "app/enemyicon/EnemyTree.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/LevelPrefab.h"

namespace enemyicon {

namespace {

engine::GameObject* FirstMarked(engine::GameObject& object) {
  for (const auto& c : object.components())
    if (c->IsAlive() && engine::ComponentRegistry::NameOf(*c) == EnemyComponent) return &object;
  for (const auto& child : object.children())
    if (child->IsAlive())
      if (engine::GameObject* found = FirstMarked(*child)) return found;
  return nullptr;
}

}  // namespace

LevelEnemy FindLevelEnemy(engine::GameObject& level) {
  for (const auto& child : level.children()) {
    if (!child->IsAlive()) continue;
    // Starting at the level's children keeps hold of the whole vehicle, however deep below it the
    // marker sits.
    if (engine::GameObject* marked = FirstMarked(*child)) return {child.get(), marked};
  }
  return {};
}

bool IsLevel(const engine::GameObject& root) { return root.GetComponent<game::LevelPrefab>() != nullptr; }

}  // namespace enemyicon
