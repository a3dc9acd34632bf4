// The enemy icon of a template, drawn by the game's own renderer from the tree the game's loader builds.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/render/Image.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace enemyicon {

/// Bad input that is the caller's to mend (a level without an enemy, a vehicle that shows nothing).
class IconError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct IconRequest {
  std::string assetsDir;
  /// Relative to the assets folder: an enemy template, or a level template (its first enemy is drawn).
  std::string templatePath;
  int size = 256;
};

/// Boots the game headless on a throwaway data folder, builds the template in its scene (its creation code
/// runs, no frame does: the vehicle stands as built), frames it and draws it in a hidden window of `size`
/// pixels square, with the game's lighting and no UI. The background is transparent. Throws
/// engine::AssetError for a missing or broken template, IconError for a level without an enemy or a vehicle
/// with no meshes, std::runtime_error when no OpenGL 3.3 context can be had.
engine::Image RenderEnemyIcon(const IconRequest& request);

/// The icon of a vehicle standing in a running game, drawn with that game's renderer into its window's back
/// buffer (which the game's next frame draws over): framed as RenderEnemyIcon frames it, on a transparent
/// background, cut to the smallest square around it. IconError for a vehicle with no meshes.
engine::Image DrawVehicleIcon(engine::Renderer& renderer, const engine::GameObject& vehicle);

}  // namespace enemyicon
