/*
 * Keeps the ownership tree of scene objects: a parent's child list, or the scene's root list,
 * holds the owning pointer, while parent_ is a plain back pointer, so SetParent has to change
 * both. Activity changes and moves are reported to the scene, and Attach registers a component
 * there before its creation hook can run.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  components_.clear();
  children_.clear();
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  scene_->NoteActivity();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // World pose under the old parent, read before parent_ changes so that it can be put back
  // afterwards.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  std::unique_ptr<GameObject> self;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      // Ownership is taken out of the list first; erasing a filled entry would destroy this
      // object.
      self = std::move(*it);
      from.erase(it);
      break;
    }
  parent_ = parent;
  (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));
  scene_->NoteActivity();  // the new parents may be inactive, or active where the old were not
  if (keepWorld) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
  }
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->IsAlive() && c->name_ == name) return c.get();
  return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty() && o) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "/A//B" finds what "A/B" finds, and an empty path gives this
    // object.
    if (!part.empty()) o = o->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(o);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

Component& GameObject::Attach(std::unique_ptr<Component> component, bool runCreate) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(&c);
  if (runCreate) Scene::RunCreate(c);
  return c;
}

}  // namespace engine
