// Builds the level object: destroys the previous one at once and instantiates the chosen template.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Container.h"
#include "game/core/LevelPrefab.h"

namespace engine {
class TemplateLibrary;
}

namespace game {

class Factory;
class Config;
class SaveSystem;

class LevelCreator : public engine::Component, public IInjectable {
 public:
  void Construct(Factory* factory, Config* config, SaveSystem* saveSystem);
  void Inject(Container& c) override;

  /// The live level's root component; nullptr before the first build and inside CreateLevel.
  LevelPrefab* CurrentLevel() const { return _currentLevel.Get(); }
  /// The template the live level was built from ("levels/level1.json"); empty before the first build.
  const std::string& CurrentTemplate() const { return _currentTemplate; }
  /// Builds the level for the current LevelSortIndex.
  void CreateLevel();
  /// Builds the level of a template index of the configuration's LevelPrefabs (a replay's); false when
  /// there is none at that index or it is another template.
  bool CreateLevelAt(int templateIndex, const std::string& expectedPath);
  /// A rule every level must keep, given the level's file and its root; it throws an engine::AssetError.
  using LevelRule = void (*)(const std::string& levelPath, engine::GameObject& root);
  /// Adds a rule that CheckLevel applies (once, however often it is added). The subsystems' rules live with
  /// what they check; the wiring adds them at start-up.
  static void AddLevelRule(LevelRule rule);
  /// Loads and checks a level template without keeping it: a template error, a root with no LevelPrefab, or a
  /// broken level rule is an engine::AssetError naming the file. `library`: where the templates are read
  /// (default: the scene's). `inspect`, if given, sees the checked tree before it goes.
  static void CheckLevel(engine::Scene& scene, const engine::TemplateRef& level,
                         const engine::TemplateLibrary* library = nullptr,
                         const std::function<void(engine::GameObject&)>& inspect = {});

 private:
  void Build(int templateIndex);
  static inline std::vector<LevelRule> _levelRules;
  engine::Ref<LevelPrefab> _currentLevel;
  std::string _currentTemplate;
  Factory* _factory = nullptr;
  Config* _config = nullptr;
  SaveSystem* _saveSystem = nullptr;
};

}  // namespace game
