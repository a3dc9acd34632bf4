#include "game/drawing/EnemyExport.h"

#include <cctype>
#include <filesystem>
#include <sstream>

#include "engine/core/FileWrite.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateExport.h"
#include "engine/services/DevCommands.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr const char* Folder = "enemies";

bool AllowedName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// The enemies' colours: an enemy is drawn with the player's body and stroke templates, so the export paints
// its body and its spheres, or every enemy would look like the player's own vehicle.
void PaintEnemyColours(nlohmann::ordered_json& node) {
  static const nlohmann::ordered_json Ink = {0.62, 0.18, 0.55, 1};
  static const nlohmann::ordered_json Body = {0.55, 0.12, 0.16, 1};
  auto& comps = node["components"];
  bool sphere = false, body = false;
  for (auto& c : comps) {
    sphere = sphere || c["type"] == "SphereConnector";
    body = body || c["type"] == "Enemy";
  }
  for (auto& c : comps) {
    if (sphere && (c["type"] == "MeshRenderer" || c["type"] == "ParticleEffect")) c["color"] = Ink;
    if (body && c["type"] == "MeshRenderer") c["color"] = Body;
  }
  if (node.contains("children"))
    for (auto& ch : node["children"]) PaintEnemyColours(ch);
}

// Anything at the path, a dangling link included, takes the name.
bool Taken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

}  // namespace

nlohmann::ordered_json EnemyExport::Tree(engine::GameObject& enemy, const std::string& shown) {
  std::vector<std::string> problems;
  // The template's origin is the ground below the vehicle's centre (levels' ground is at height 0), so a
  // level that includes it at height 0 puts its wheels on the ground as they were drawn.
  engine::Vec3 centre = enemy.transform().position();
  nlohmann::ordered_json tree = engine::ExportTemplate(enemy, {centre.x, 0, centre.z}, problems);
  if (!problems.empty()) {
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    throw ExportError("ExportEnemy: " + shown + " not written:" + all);
  }
  PaintEnemyColours(tree);
  return tree;
}

void EnemyExport::RegisterWith(engine::DevCommands& console) {
  console.Register(Category, "ExportEnemy", [this](std::string_view name) { Export(name); });
}

std::string EnemyExport::Export(std::string_view line) {
  std::string name;
  bool replace = false;
  {
    std::istringstream words{std::string(line)};
    for (std::string word; words >> word;) {
      if (word == "--replace")
        replace = true;
      else if (name.empty() && word.rfind("--", 0) != 0)
        name = word;
      else
        throw ExportError("ExportEnemy: \"" + std::string(line) +
                          "\": expected a name and optionally --replace");
    }
  }
  InputController* input = ServiceLocator::InputController();
  engine::GameObject* enemy = input ? input->CreatedEnemy() : nullptr;
  if (!enemy)
    throw ExportError(
        "ExportEnemy: no enemy has been made in this level (run with --create-enemy, draw, press Go!)");
  const engine::TemplateLibrary* library = _scene.templates();
  fs::path folder = fs::path(library->root()) / Folder;
  if (name.empty())
    for (int n = 1; name.empty() || Taken(folder / (name + ".json")); ++n) name = "enemy" + std::to_string(n);
  if (!AllowedName(name))
    throw ExportError("ExportEnemy: \"" + name +
                      "\" is not an enemy name (letters, digits, '-' and '_' only)");
  std::string relative = std::string(Folder) + "/" + name + ".json";

  nlohmann::ordered_json tree = Tree(*enemy, relative);

  fs::path full = folder / (name + ".json");
  const std::string shown = library->root() + "/" + relative;
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(full, ec)))
    throw ExportError("ExportEnemy: " + shown + ": cannot write the file (a folder is in its place)");
  const ExportError exists("ExportEnemy: " + shown + ": an enemy of that name exists; \"ExportEnemy " + name +
                           " --replace\" replaces it");
  if (!replace && Taken(full)) throw exists;
  const std::string text = tree.dump(1) + "\n";
  auto write = [&] {
    fs::create_directories(folder, ec);
    // Renamed into place, so a failed write never leaves half a template where a level expects one.
    engine::WriteFileDurably(full, text, replace ? engine::Existing::Replace : engine::Existing::Keep);
  };
  try {
    engine::WriteVia(_writeThrough, relative, write);
  } catch (const std::system_error& e) {
    if (e.code() == std::errc::file_exists) throw exists;  // made between the look and the write
    throw ExportError("ExportEnemy: " + shown + ": cannot write the file (" + e.code().message() + ")");
  }
  _scene.log().Emit("export", {{"path", relative}});
  return relative;
}

}  // namespace game
