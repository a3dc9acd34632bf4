// The scene: owns the object tree and runs the frame loop.
//
// One frame, in this order (RunFrame):
//   1. the host has applied this frame's input before the call;
//   2. first-frame calls of components created since the last frame;
//   3. physics steps: game time accumulates frame time x time scale; for each whole fixed step the
//      components' OnStep run, then the systems step (the physics world steps and dispatches contacts);
//   4. per-frame calls (OnFrame);
//   5. due waits resume;
//   6. systems' frame update (tweens advance);
//   7. deferred destruction.
// Rendering, when there is a window, follows the call.
// First-frame calls also run right before each step and before the per-frame calls, so a component
// created during a step gets its first-frame call before its first OnFrame in the same frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class TemplateLibrary;

class Scene {
 public:
  explicit Scene(uint32_t seed = 1);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  /// Destroys every object at once (their OnDestroy runs), then frees the waits.
  ~Scene();

  /// A new, empty object under `parent` (nullptr: a root).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

  /// Destroys the object and its children at the end of the frame. Destroying a missing object does nothing.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  /// Destroys at once: OnDestroy runs inside this call and references test false when it returns.
  /// The memory stays valid until the end of the frame, so a caller on the stack is never left dangling.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);

  /// Runs one frame of `frameSeconds` wall time.
  void RunFrame(float frameSeconds);

  /// Whether anything draws the scene's frames (true unless the host says otherwise). Work done only for the
  /// picture, such as the ground shadows, is skipped in a scene that nobody draws (a headless run).
  bool drawn() const { return drawn_; }
  void SetDrawn(bool drawn) { drawn_ = drawn; }

  /// Called when an object's active flag, its parent or a component's enabled flag changes: components still
  /// waiting for their first frame (on inactive objects) are looked at again only after such a change.
  void NoteActivity() { ++activity_; }

  /// Every live, active-and-enabled component of type T, in creation order. Served from the scene's list of
  /// that type (see TypeList), not by searching the scene.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    ForEach<T>([&out](T& t) { out.push_back(&t); });
    return out;
  }
  template <class T>
  T* FindFirst() const {
    const TypeList& list = ListOf<T>();
    for (size_t i = 0; i < list.members.size(); ++i)
      if (Component* c = list.members[i]; c->IsAlive() && c->IsActiveAndEnabled()) return Cast<T>(c);
    return nullptr;
  }
  /// Calls `f(T&)` for every live, active-and-enabled component of type T, in creation order, without
  /// building a list. Components that `f` creates are not visited; ones it destroys are skipped.
  template <class T, class F>
  void ForEach(F&& f) const {
    const TypeList& list = ListOf<T>();
    const size_t n = list.members.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = list.members[i]; c->IsAlive() && c->IsActiveAndEnabled()) f(*Cast<T>(c));
  }
  /// A root object by name, or a "/"-separated path from the roots.
  GameObject* Find(std::string_view path) const;
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  /// Adds a system; the scene owns it.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systems_.push_back(std::move(s));
    SetService<T>(&ref);
    return ref;
  }
  /// Type-keyed services the engine layers share (the physics world, the tween manager, the main camera...).
  template <class T>
  void SetService(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <class T>
  T* GetService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  EventLog& log() { return log_; }
  const EventLog& log() const { return log_; }
  TemplateLibrary* templates() const { return templates_; }
  void SetTemplates(TemplateLibrary* library) { templates_ = library; }

  size_t ComponentCount() const { return liveComponents_; }
  /// Runs a component's OnCreate once.
  static void RunCreate(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    c.OnCreate();
  }

 private:
  friend class GameObject;
  void Register(Component* c);
  void RunFirstFrames();
  void RunStep();
  void FlushDestroyed();
  void DestroyTree(GameObject* object);
  void DestroyOne(Component* component);

  // The components of one queried type (subclasses included), in creation order. Made on the type's first
  // query from the scene's list, then kept as components are created; destroyed members stay (skipped: not
  // alive) until the end of the frame drops them, before their memory is freed.
  struct TypeList {
    bool (*matches)(const Component&);
    std::vector<Component*> members;
  };
  template <class T>
  static bool Matches(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
  template <class T>
  static T* Cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return ComponentCast<T>(c);
  }
  static size_t NextTypeSlot();
  template <class T>
  static size_t TypeSlot() {
    static const size_t slot = NextTypeSlot();
    return slot;
  }
  template <class T>
  const TypeList& ListOf() const {
    const size_t slot = TypeSlot<T>();
    if (slot < typeLists_.size() && typeLists_[slot]) return *typeLists_[slot];
    return MakeList(slot, &Matches<T>);
  }
  const TypeList& MakeList(size_t slot, bool (*matches)(const Component&)) const;
  // Which lists a component of a given concrete type joins, worked out once per type.
  const std::vector<TypeList*>& ListsFor(const Component& c) const;

  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;
  mutable std::unordered_map<const std::type_info*, std::vector<TypeList*>> listsByType_;

  Time time_;
  bool drawn_ = true;
  std::uint64_t activity_ = 0;              // changes to what is active and enabled, counted
  std::uint64_t pendingCheckedAt_ = ~0ull;  // activity_ when every waiting component was last found inactive
  Input input_;
  Random random_;
  EventLog log_{time_};
  Scheduler scheduler_;
  TemplateLibrary* templates_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> roots_;
  // Flat list in creation order for the frame loop; destroyed entries become null until compaction.
  std::vector<Component*> components_;
  std::vector<Ref<Component>> pendingStart_;
  size_t liveComponents_ = 0;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  bool hasDead_ = false;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, void*> services_;
};

}  // namespace engine
