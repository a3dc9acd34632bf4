// Base of every behaviour that lives on a game object.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;
class Collider;    // defined by the physics layer
struct Collision;  // defined by the physics layer

/// A component receives callbacks from the scene's frame loop:
/// - OnCreate: inside the call that instantiates its object or adds it (after template references resolve).
/// - OnFirstFrame: once, before its first OnFrame/OnStep, at the start of the first frame in which it is
///   enabled and its object active.
/// - OnStep: each fixed physics step, before the physics world steps. OnFrame: each frame, after the steps.
/// - Contact callbacks: after the physics step that found the contact began or ended.
/// - OnDestroy: when it or its object is destroyed (end of frame, or at once).
/// Only enabled components on active objects get OnFirstFrame, OnFrame and OnStep.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene* OwnerScene() const override;
  Scene& scene() const { return *OwnerScene(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }

  /// The registered type name ("GameManager"); empty for unregistered types.
  std::string_view TypeName() const;

  /// The component's authored fields, for loading, the scene dump and the inspector.
  virtual void Describe(FieldVisitor&) {}
  /// A rule between the component's references once they are resolved (a joint's two bodies), checked
  /// when a template is read: the offending field and why, or an empty field when all is well.
  struct LinkFault {
    std::string field, message;
  };
  virtual LinkFault CheckLinks() const { return {}; }

  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  // The base versions mark the component as having none, so the frame loops stop calling it and looking at
  // its object's activity; an override never calls them.
  virtual void OnFrame() { noOnFrame_ = true; }
  virtual void OnStep() { noOnStep_ = true; }
  virtual void OnTriggerBegin(Collider&) {}
  virtual void OnTriggerEnd(Collider&) {}
  virtual void OnCollisionBegin(const Collision&) {}
  virtual void OnCollisionEnd(const Collision&) {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool destroyQueued_ = false;
  bool destroying_ = false;
  bool created_ = false;
  bool noOnFrame_ = false;
  bool noOnStep_ = false;
  size_t sceneSlot_ = 0;
};

/// `dynamic_cast<T*>(c)`, answered from a cache of the concrete types seen: the cast's answer depends on the
/// concrete type alone, and the frame's lookups (`GetComponent`, the UI walk) ask it of the same few types
/// over and over, where the cast itself compares type names. Main thread only, as components are.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  struct Known {
    const std::type_info* type;
    std::ptrdiff_t offset;  // from the Component to the T; a miss when !is
    bool is;
  };
  static std::vector<Known> known;
  const std::type_info* type = &typeid(*c);
  for (const Known& k : known)
    if (k.type == type) return k.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
  T* t = dynamic_cast<T*>(c);
  known.push_back({type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr});
  return t;
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
