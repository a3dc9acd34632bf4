// A node of the scene tree: name, layer, active flag, transform, children and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

/// Owned by its parent (or by the scene, for roots). Components are owned by their object.
/// Create objects through Scene::CreateObject or template instantiation, never with new.
class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  bool activeSelf() const { return active_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const;
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* OwnerScene() const override { return scene_; }
  Scene& scene() const { return *scene_; }

  GameObject* parent() const { return parent_; }
  /// Re-parents the object (nullptr: a scene root). keepWorld keeps its world pose.
  void SetParent(GameObject* parent, bool keepWorld = true);
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* FindChild(std::string_view name) const;
  /// Follows a "/"-separated path of child names.
  GameObject* FindPath(std::string_view path) const;
  /// "Root/Child/Grandchild".
  std::string Path() const;

  /// Adds a component; its OnCreate runs inside this call.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c), true);
    return ref;
  }
  /// Adds a component built elsewhere; OnCreate runs only if runCreate (templates defer it).
  Component& Attach(std::unique_ptr<Component> component, bool runCreate);

  /// The first live component of type T on this object.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (c->IsAlive())
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  /// On this object or its active descendants, depth first (this object first even when inactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : children_) {
      if (!ch->IsAlive() || (!includeInactive && !ch->activeSelf())) continue;
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& c : components_)
      if (c->IsAlive())
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (const auto& ch : children_)
      if (ch->IsAlive() && (includeInactive || ch->activeSelf()))
        ch->GetComponentsInChildren(out, includeInactive);
  }
  /// On this object or its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  Scene* scene_;
  std::string name_;
  int layer_ = 0;
  bool active_ = true;
  bool destroyQueued_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
