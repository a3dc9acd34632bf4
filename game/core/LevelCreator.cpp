#include "game/core/LevelCreator.h"

#include "engine/core/Scene.h"
#include "game/core/Config.h"
#include "game/core/Factory.h"
#include "game/core/SaveSystem.h"

namespace game {

void LevelCreator::Construct(Factory* factory, Config* config, SaveSystem* saveSystem) {
  _factory = factory;
  _config = config;
  _saveSystem = saveSystem;
}

void LevelCreator::Inject(Container& c) {
  Construct(&c.Resolve<Factory>(), &c.Resolve<Config>(), &c.Resolve<SaveSystem>());
}

void LevelCreator::CreateLevel() {
  // At once, not at the end of the frame: no frame ever sees two levels, and the old level's handlers are
  // gone before the new level subscribes its own.
  if (LevelPrefab* old = _currentLevel.Get()) scene().DestroyImmediate(&old->gameObject());
  int index = _saveSystem->GetSaveData().LevelSortIndex;
  const engine::TemplateRef& level = _config->LevelPrefabs.at(size_t(index));
  _currentLevel = _factory->Create<LevelPrefab>(level, nullptr, engine::Vec3::Zero(), engine::Quat::Identity(),
                                                scene());
  scene().log().Emit("level", {{"levelIndex", _saveSystem->GetSaveData().LevelIndex},
                               {"template", index},
                               {"path", level.path}});
}

}  // namespace game
