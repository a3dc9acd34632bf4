// The root component of every level template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class LevelPrefab : public engine::Component {
 public:
  /// The picture of the level's enemy that the enemy icon shows.
  engine::AssetPath EnemyIcon;
  void Describe(engine::FieldVisitor& v) override { v.Field("EnemyIcon", EnemyIcon); }
};

/// Nothing refers to it.
class LevelProgress {};

}  // namespace game
