// Instantiates templates through the container, so their components get their Construct calls.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/core/Container.h"

namespace game {

class Config;

class Factory {
 public:
  Factory(game::Container& container, game::Config& config) : Container(container), Config(config) {}

  /// Builds the template at the pose under `parent`, injecting every component of the new tree before its
  /// creation-time code; rebinds T to the new instance, so the container resolves T to the newest one.
  template <class T>
  T* Create(const engine::TemplateRef& behaviour, engine::GameObject* parent, engine::Vec3 spawnPosition,
            engine::Quat quaternion, engine::Scene& scene) {
    engine::GameObject& root =
        scene.templates()->Instantiate(scene, behaviour, spawnPosition, quaternion, parent,
                                       [this](engine::GameObject& r) { Container.InjectTree(r); });
    T* component = root.GetComponent<T>();
    Container.Bind<T>(component);
    return component;
  }

  game::Container& Container;
  game::Config& Config;
};

}  // namespace game
