/*
 * Keeps one live level, built from the configuration's templates. Both ways of creating a level
 * end in Build, which removes the old level, instantiates the new one through the factory and
 * reports it to the log and the replays. CheckLevel is static and needs no live level; it applies
 * the rule list shared by the whole program.
 */
#include "game/core/LevelCreator.h"

#include <algorithm>

#include "engine/core/AssetError.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/core/Config.h"
#include "game/core/Factory.h"
#include "game/core/Replays.h"
#include "game/core/SaveSystem.h"

namespace game {

namespace {
constexpr const char* NoLevelPrefab = "the root of a level needs a LevelPrefab component";
}  // namespace

void LevelCreator::AddLevelRule(LevelRule rule) {
  if (std::find(_levelRules.begin(), _levelRules.end(), rule) == _levelRules.end())
    _levelRules.push_back(rule);
}

void LevelCreator::CheckLevel(engine::Scene& scene, const engine::TemplateRef& level,
                              const engine::TemplateLibrary* library,
                              const std::function<void(engine::GameObject&)>& inspect) {
  (library ? library : scene.templates())->Validate(scene, level, [&](engine::GameObject& root) {
    // Tested first, so a rule can count on the root having a LevelPrefab; inspect comes last and
    // sees only a tree that passed every rule.
    if (!root.GetComponent<LevelPrefab>()) throw engine::AssetError(level.path, "/components", NoLevelPrefab);
    for (LevelRule rule : _levelRules) rule(level.path, root);
    if (inspect) inspect(root);
  });
}

void LevelCreator::Construct(Factory* factory, Config* config, SaveSystem* saveSystem) {
  _factory = factory;
  _config = config;
  _saveSystem = saveSystem;
}

void LevelCreator::Inject(Container& c) {
  Construct(&c.Resolve<Factory>(), &c.Resolve<Config>(), &c.Resolve<SaveSystem>());
}

void LevelCreator::CreateLevel() { Build(_saveSystem->GetSaveData().LevelSortIndex); }

bool LevelCreator::CreateLevelAt(int templateIndex, const std::string& expectedPath) {
  // The range is tested before the path is read, and the negative test precedes the cast, which
  // would turn -1 into a huge index. A refusal comes before Build, so the current level stays.
  if (templateIndex < 0 || size_t(templateIndex) >= _config->LevelPrefabs.size() ||
      _config->LevelPrefabs[size_t(templateIndex)].path != expectedPath)
    return false;
  Build(templateIndex);
  return true;
}

void LevelCreator::Build(int index) {
  // At once, not at the end of the frame: no frame ever sees two levels, and the old level's handlers are
  // gone before the new level subscribes its own.
  if (LevelPrefab* old = _currentLevel.Get()) scene().DestroyImmediate(&old->gameObject());
  // Emptied before anything below can throw: an index outside the list makes at() throw with the
  // old level already gone, and no stale path remains.
  _currentTemplate.clear();
  const engine::TemplateRef& level = _config->LevelPrefabs.at(size_t(index));
  _currentLevel =
      _factory->Create<LevelPrefab>(level, nullptr, engine::Vec3::Zero(), engine::Quat::Identity(), scene());
  // Boot checks every level; this only guards a level created some other way.
  if (!_currentLevel) throw engine::AssetError(level.path, "/components", NoLevelPrefab);
  _currentTemplate = level.path;
  scene().log().Emit(
      "level",
      {{"levelIndex", _saveSystem->GetSaveData().LevelIndex}, {"template", index}, {"path", level.path}});
  // The replays get the level number counted from one: LevelIndex 0 is passed as 1, while the
  // template index stays zero-based.
  if (Replays* replays = scene().GetService<Replays>())
    replays->LevelBuilt(level.path, index, _saveSystem->GetSaveData().LevelIndex + 1);
}

}  // namespace game
