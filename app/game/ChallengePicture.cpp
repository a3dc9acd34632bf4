/*
 * Finds the challenger in the current level, has the given callback draw it, and uploads the
 * pixels as a texture.
 */
#include "app/game/ChallengePicture.h"

#include <stdexcept>

#include "engine/render/Renderer.h"
#include "game/core/LevelCreator.h"
#include "game/core/LevelPrefab.h"
#include "game/core/ServiceLocator.h"

namespace app {

engine::TextureId ChallengerTexture(engine::Renderer& renderer, const VehiclePicture& drawVehicle) {
  const game::LevelCreator* creator = game::ServiceLocator::LevelCreator();
  const game::LevelPrefab* level = creator ? creator->CurrentLevel() : nullptr;
  // ChallengeLevel gives the placed vehicle this name; changing it in one place only would make
  // this lookup fail and the function throw.
  const engine::GameObject* challenger = level ? level->gameObject().FindChild("Challenger") : nullptr;
  if (!drawVehicle || !challenger) throw std::runtime_error("the challenger's picture cannot be drawn");
  const engine::Image picture = drawVehicle(renderer, *challenger);
  return renderer.CreateTexture(picture.width, picture.height, picture.rgba);
}

}  // namespace app
