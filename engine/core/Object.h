// Identity and lifetime of everything a scene owns: game objects and components.
// A destroyed object is "missing": references to it test false, and destroying it again does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Scene;

/// Generation-checked identity. Index 0 is the null id.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class Object;

/// Process-wide table of live objects. A slot's generation changes when its object dies, so a stale
/// id can never reach the memory of a newer object that reuses the slot.
class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Resolve(ObjectId id) {
    auto& s = Slots();
    if (id.index == 0 || id.index >= s.size()) return nullptr;
    const Slot& slot = s[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

/// Base of game objects and components. Not copyable: identity is the point.
class Object {
 public:
  Object() : id_(ObjectRegistry::Register(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { MarkDestroyed(); }

  ObjectId Id() const { return id_; }
  /// False once the object has been destroyed (at the end of the frame, or at once).
  bool IsAlive() const { return alive_; }
  /// The scene that owns the object; used by waits and events to find the frame loop.
  virtual Scene* OwnerScene() const = 0;

 protected:
  /// Ends the object's identity: every reference to it tests false from here on.
  void MarkDestroyed() {
    if (!alive_) return;
    alive_ = false;
    ObjectRegistry::Unregister(id_);
  }

 private:
  ObjectId id_;
  bool alive_ = true;
};

}  // namespace engine
