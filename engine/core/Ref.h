// Checked reference to a game object or component.
#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// Holds an object by identity. Tests false once the object is destroyed; never dangles.
/// Cheap to copy; lists of Refs may keep missing entries, which simply test false.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* object = nullptr) {
    ptr_ = object;
    id_ = object ? static_cast<const Object*>(object)->Id() : ObjectId{};
  }

  /// The object, or nullptr when it is missing.
  T* Get() const { return ptr_ && ObjectRegistry::Resolve(id_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  /// True if the Ref was ever set, even if its object is gone since.
  bool WasSet() const { return bool(id_); }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* o) const { return Get() == o; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_{};
};

}  // namespace engine
