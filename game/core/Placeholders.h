// Scene components with no fields and no behaviour, kept so authored scenes can carry them.
#pragma once

#include "engine/core/Component.h"

namespace game {

class EnemyReferenceInstaller : public engine::Component {};
class PlayerReferenceInstaller : public engine::Component {};
class PlayerUpgradeService : public engine::Component {};

}  // namespace game
