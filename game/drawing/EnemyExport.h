// Authoring enemies by drawing them: the developer command that writes the enemy just made in the
// enemy-creation mode as a template file that levels include.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FileWrite.h"

namespace engine {
class DevCommands;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

/// An export that could not be done; the message names the file or what is missing.
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EnemyExport {
 public:
  static constexpr const char* Category = "Enemies";
  explicit EnemyExport(engine::Scene& scene) : _scene(scene) {}

  /// Registers "ExportEnemy NAME [--replace]" under "Enemies": writes assets/enemies/NAME.json (NAME:
  /// letters, digits, '-' and '_'; the console's button, with no name, takes the first free "enemyN"). An
  /// enemy of that name is replaced only with --replace.
  void RegisterWith(engine::DevCommands& console);

  /// Writes the created enemy; returns the path relative to the assets folder. `line`: the command's
  /// argument, a name and optionally --replace. ExportError when there is no created enemy, the name is not
  /// allowed, the enemy exists and --replace was not given, the tree cannot be written faithfully, or the
  /// file cannot be written (with the system's reason).
  std::string Export(std::string_view line);

  /// The template of an enemy made in the enemy-creation mode, as Export writes it: its origin on the ground
  /// below the vehicle, painted in the enemies' colours. ExportError naming `shown` when the tree cannot be
  /// written faithfully.
  static nlohmann::ordered_json Tree(engine::GameObject& enemy, const std::string& shown);

  /// The host's file watcher wraps the export's write, so that it is not taken for a change; unset, it just
  /// writes.
  void SetWriteThrough(engine::WriteThrough through) { _writeThrough = std::move(through); }

 private:
  engine::Scene& _scene;
  engine::WriteThrough _writeThrough;
};

}  // namespace game
