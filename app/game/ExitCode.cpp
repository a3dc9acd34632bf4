/*
 * Sorts an exception by its runtime type: the listed error classes, and classes derived from them,
 * give 2, everything else 1. Pass the caught reference, because a sliced copy loses its type.
 */
#include "app/game/ExitCode.h"

#include "app/game/Script.h"
#include "engine/audio/AudioError.h"
#include "engine/core/AssetError.h"
#include "engine/physics/PhysicsError.h"
#include "game/drawing/EnemyExport.h"

namespace app {

int ExitCodeFor(const std::exception& e) {
  const bool badInput = dynamic_cast<const engine::AssetError*>(&e) ||
                        dynamic_cast<const engine::PhysicsError*>(&e) ||
                        dynamic_cast<const engine::AudioError*>(&e) || dynamic_cast<const ScriptError*>(&e) ||
                        dynamic_cast<const game::ExportError*>(&e);
  return badInput ? 2 : 1;
}

}  // namespace app
