#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(uint32_t seed) : random_(seed) {}

// Systems shut down while the objects still exist, and OnDestroy runs while the whole tree stands.
// The systems' memory goes last, so it is still there while object destructors run.
Scene::~Scene() {
  for (auto& s : systems_) s->Shutdown();
  for (auto& root : roots_) DestroyTree(root.get());
  scheduler_.Clear();
  roots_.clear();
  systems_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  ref.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(obj));
  return ref;
}

// Slots are numbered per process, not per scene. If another scene queried two types first, a new
// type gets slot 2 here and slots 0 and 1 stay null until this scene queries them.
size_t Scene::NextTypeSlot() {
  static size_t next = 0;
  return next++;
}

// Each list has its own heap block, so growing typeLists_ does not move a list that a running
// ForEach holds by reference.
const Scene::TypeList& Scene::MakeList(size_t slot, bool (*matches)(const Component&)) const {
  if (typeLists_.size() <= slot) typeLists_.resize(slot + 1);
  auto list = std::make_unique<TypeList>();
  list->matches = matches;
  for (Component* c : components_)
    if (c && matches(*c)) list->members.push_back(c);
  typeLists_[slot] = std::move(list);
  listsByType_.clear();  // every concrete type may join the new list
  return *typeLists_[slot];
}

// typeid must see the finished concrete type, so a component may be registered only after its
// construction. The result is cached until MakeList adds another list.
const std::vector<Scene::TypeList*>& Scene::ListsFor(const Component& c) const {
  const std::type_info* type = &typeid(c);
  if (auto it = listsByType_.find(type); it != listsByType_.end()) return it->second;
  std::vector<TypeList*> lists;
  for (const auto& l : typeLists_)
    if (l && l->matches(c)) lists.push_back(l.get());
  return listsByType_.emplace(type, std::move(lists)).first->second;
}

void Scene::Register(Component* c) {
  c->sceneSlot_ = components_.size();
  components_.push_back(c);
  for (TypeList* list : ListsFor(*c)) list->members.push_back(c);
  pendingStart_.emplace_back(c);
  NoteActivity();
  ++liveComponents_;
}

// For "A/B/C" the first live root named "A" is asked for "B/C". Its answer is final: a second root
// named "A" is not tried.
GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_)
    if (r->IsAlive() && r->name() == first)
      return slash == std::string_view::npos ? r.get() : r->FindPath(path.substr(slash + 1));
  return nullptr;
}

// The flag keeps an object from being queued twice. Until the flush it stays alive and goes on
// receiving calls.
void Scene::Destroy(GameObject* object) {
  if (!object || !object->IsAlive() || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || !component->IsAlive() || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyComponentQueue_.emplace_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  DestroyTree(object);
}

void Scene::DestroyImmediate(Component* component) {
  if (!component || !component->IsAlive()) return;
  DestroyOne(component);
}

void Scene::DestroyOne(Component* c) {
  if (c->destroying_) return;  // OnDestroy destroying its own component or object again
  c->destroying_ = true;
  // A component whose OnCreate never ran (a template that failed to load) gets no OnDestroy either.
  if (c->created_) c->OnDestroy();
  // Identity ends after OnDestroy, so references to the component still hold during the callback.
  c->MarkDestroyed();
  // Nulling instead of erasing keeps every other sceneSlot_ right and does not shift entries under
  // a running loop.
  components_[c->sceneSlot_] = nullptr;
  --liveComponents_;
  hasDead_ = true;
}

void Scene::DestroyTree(GameObject* object) {
  // Callbacks first, while the whole subtree still exists; then the identities end.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->IsAlive()) continue;
    order.push_back(o);
    // Pushed in reverse, children pop in list order. A root with children A (holding A1) and B
    // gives root, A, A1, B.
    for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
  }
  for (GameObject* o : order)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->IsAlive()) DestroyOne(c);
    }
  for (GameObject* o : order) o->MarkDestroyed();
  hasDead_ = true;
}

void Scene::RunFirstFrames() {
  // Unless something turned active or enabled since the last pass, what waits is still inactive.
  if (pendingStart_.empty() || pendingCheckedAt_ == activity_) return;
  const std::uint64_t seen = activity_;
  // Only those pending when the pass began: a component created by a first-frame call
  // waits for the next pass.
  std::vector<Ref<Component>> pending;
  pending.swap(pendingStart_);
  for (size_t i = 0; i < pending.size(); ++i) {
    Component* c = pending[i].Get();
    if (!c) continue;
    if (!c->IsActiveAndEnabled()) {
      pendingStart_.push_back(pending[i]);
      continue;
    }
    c->started_ = true;
    c->OnFirstFrame();
  }
  pendingCheckedAt_ = seen;  // what the callbacks changed is looked at in the next pass
}

void Scene::RunStep() {
  time_.inStep = true;
  input_.SetInStep(true);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginStep();
  RunFirstFrames();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && !c->noOnStep_ && c->IsActiveAndEnabled()) c->OnStep();
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Step(time_.fixedDeltaTime);
  ++time_.steps;
  input_.EndStep();
  input_.SetInStep(false);
  time_.inStep = false;
}

void Scene::RunFrame(float frameSeconds) {
  time_.inFrame = true;
  time_.unscaledDeltaTime = frameSeconds;
  time_.frameTimeScale = time_.timeScale;
  time_.deltaTime = frameSeconds * time_.timeScale;
  time_.unscaledTime += frameSeconds;
  time_.gameTime += time_.deltaTime;

  RunFirstFrames();

  // Whole steps only; the tolerance keeps 0.02 s frames from losing a step to rounding.
  time_.stepAccumulator += time_.deltaTime;
  const double fixed = time_.fixedDeltaTime;
  while (time_.stepAccumulator + 1e-9 >= fixed) {
    time_.stepAccumulator -= fixed;
    RunStep();
  }

  RunFirstFrames();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && !c->noOnFrame_ && c->IsActiveAndEnabled()) c->OnFrame();
  }

  if (time_.timeScale > 0) scheduler_.ResumeDue(time_.gameTime, time_.frame);

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Frame(time_.deltaTime);

  FlushDestroyed();
  input_.EndFrame();
  time_.inFrame = false;
  ++time_.frame;
}

void Scene::FlushDestroyed() {
  // Destroying can queue more destruction (OnDestroy of one object destroys another): drain to the end.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    // The batch is moved out first because OnDestroy may append to the queue while the batch is
    // walked.
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objects)
      if (GameObject* o = r.Get()) DestroyTree(o);
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& r : comps)
      if (Component* c = r.Get()) DestroyOne(c);
  }
  if (!hasDead_) return;
  hasDead_ = false;

  // Free dead objects and components, children before the lists that hold them are touched again.
  std::vector<std::unique_ptr<GameObject>> graveyard;
  std::vector<std::unique_ptr<Component>> deadComponents;
  std::vector<GameObject*> stack;
  // Only live objects are descended into; a dead one is moved out whole, taking its subtree along.
  auto sweep = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    for (auto& o : list) {
      if (!o->IsAlive()) continue;
      auto& comps = o->components_;
      for (auto& c : comps)
        if (!c->IsAlive()) deadComponents.push_back(std::move(c));
      std::erase(comps, nullptr);
      stack.push_back(o.get());
    }
    for (auto& o : list)
      if (o && !o->IsAlive()) graveyard.push_back(std::move(o));
    std::erase(list, nullptr);
  };
  sweep(roots_);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    sweep(o->children_);
  }
  // The type lists let go of the dead before their memory goes.
  for (const auto& list : typeLists_)
    if (list) std::erase_if(list->members, [](const Component* c) { return !c->IsAlive(); });
  graveyard.clear();
  deadComponents.clear();

  std::erase(components_, nullptr);

  // Compaction shifts entries: [A, null, C] becomes [A, C], so C's slot goes from 2 to 1.
  // DestroyOne writes through this index.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneSlot_ = i;
}

}  // namespace engine
