// Templates: JSON descriptions of object trees, instantiated into a scene.
//
// {"name": "Wheel", "layer": 8, "active": true, "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//  "components": [{"type": "WheelConnectedPart", "enabled": true, "Field": 1.5, "_rb": "@"}],
//  "children": [{...}, {"template": "templates/other.json", "name": "Override", "position": [1,0,0]}]}
//
// Positions and rotations (Euler degrees) are local to the parent. A reference field holds "@" (the root of
// the file it stands in) or "@Child/Grandchild", resolved to the new copies once the whole tree is built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/CompiledTemplate.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace engine {

class Scene;

class TemplateLibrary {
 public:
  /// Templates the game makes while it runs (a challenge's level and vehicle), by path.
  using Given = std::map<std::string, nlohmann::json, std::less<>>;
  /// `root`: the assets folder; template paths are relative to it. `given`: templates held in memory, each in
  /// place of any file at its path.
  explicit TemplateLibrary(std::string root, Given given = {});

  const std::string& root() const { return root_; }
  std::string FullPath(const std::string& relative) const;
  /// Why a path that an asset names would leave the assets folder (absolute, or climbing out with ".."),
  /// or empty when it stays inside. The files that name paths are checked with it, so an asset never makes
  /// the game open a file elsewhere.
  static std::string OutsideRoot(const std::string& relative);
  bool Exists(const std::string& relative) const;
  /// Holds `document` as the template at `relative`, in place of any file there, for the library's life: it
  /// is checked when first built or validated, as a file is, and a file changed at that path is never read.
  void Give(const std::string& relative, nlohmann::json document);
  const Given& given() const { return given_; }
  /// The parsed template, cached; AssetError if missing or not JSON.
  const nlohmann::json& Get(const std::string& relative) const;
  /// Drops the cached parse of one template (changed on disk), so the next Get reads the file again, and
  /// every checked form, since a level's checked form holds its nested templates too.
  void Forget(const std::string& relative) {
    cache_.erase(relative);
    compiled_.clear();
  }

  /// Forgets `relative` and takes the parse `other` holds of it, if any: the very text that was checked
  /// there, whatever the file holds by now.
  void TakeFrom(const TemplateLibrary& other, const std::string& relative) {
    Forget(relative);
    if (auto it = other.cache_.find(relative); it != other.cache_.end()) cache_.emplace(relative, it->second);
  }

  /// Builds a new tree from the template at world `position` and `rotation` under `parent`.
  /// Order: the whole tree is built and its references resolved; `beforeCreate` runs (injection);
  /// then every component's OnCreate, depth first in file order. On an AssetError nothing is left behind.
  /// A template is checked against its JSON the first time it is built (or validated); later builds come from
  /// the checked form (CompiledTemplate).
  GameObject& Instantiate(Scene& scene, const TemplateRef& ref, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr,
                          const std::function<void(GameObject&)>& beforeCreate = {}) const;
  /// Instantiates at the template's own authored pose.
  GameObject& Instantiate(Scene& scene, const TemplateRef& ref, GameObject* parent = nullptr,
                          const std::function<void(GameObject&)>& beforeCreate = {}) const;
  /// Loads and checks a template without keeping anything (used to validate every asset at start). `check`,
  /// if given, sees the built tree once its references are resolved and may throw an AssetError of its own.
  void Validate(Scene& scene, const TemplateRef& ref,
                const std::function<void(GameObject&)>& check = {}) const;

 private:
  // The tree of a template and its references, from its checked form when it has one; else read from its JSON
  // with every check, writing the checked form down for the next time.
  GameObject& BuildTree(Scene& scene, const std::string& path, GameObject* parent,
                        std::vector<Component*>& created) const;
  GameObject& BuildChecked(Scene& scene, const std::string& path, GameObject* parent,
                           std::vector<Component*>& created,
                           std::unique_ptr<CompiledTemplate>* compile) const;
  struct Sites;  // where in which file each object and component of a tree being read stands
  GameObject& Build(Scene& scene, const nlohmann::json& node, const std::string& file,
                    const std::string& path, GameObject* parent, GameObject* scopeRoot,
                    std::vector<PendingReference>& refs, std::vector<Component*>& created, int depth,
                    std::vector<CompiledTemplate::Component>* record, Sites& sites) const;
  // The rules that need the whole tree, once its references are resolved: where the objects stand and
  // what each component's references link.
  static void CheckBuilt(const std::vector<Component*>& created, const Sites& sites);
  std::string root_;
  Given given_;
  mutable std::map<std::string, nlohmann::json, std::less<>> cache_;
  // Checked forms by path; null for a template whose fields do not replay (it is read from
  // its JSON each time).
  mutable std::map<std::string, std::unique_ptr<CompiledTemplate>, std::less<>> compiled_;
};

/// Every template that a component under `root` (inactive ones included) names in its fields: what the code
/// will instantiate later (a stroke, a sphere, a wheel), in tree order, each once per field that names it.
std::vector<TemplateRef> NamedTemplates(GameObject& root);

/// Writes the scene tree: every object with name, layer, active flag, world position and its components.
nlohmann::ordered_json DumpScene(const Scene& scene);

}  // namespace engine
