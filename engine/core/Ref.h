// Checked reference to a game object or component.
#pragma once

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// Where a Ref is used. A default argument of {__builtin_FILE(), __builtin_LINE(), __builtin_FUNCTION()} is
/// the caller's place (std::source_location is missing from the clang of the fuzz build).
struct RefUse {
  const char* file;
  unsigned line;
  const char* function;
};

/// A Ref whose object is gone was used where the object is needed: say where. Debug builds stop here, so the
/// fault shows at its call site; release builds go on and the caller skips the call.
[[gnu::cold]] inline void ReportMissingRef(ObjectId id, const RefUse& where) {
  std::fprintf(stderr, "error: %s:%u: %s used a missing object (id %u, generation %u)\n", where.file,
               where.line, where.function, unsigned(id.index), unsigned(id.generation));
  assert(!"a Ref used here must hold a live object");
}

/// Holds an object by identity. Tests false once the object is destroyed; never dangles.
/// Cheap to copy; lists of Refs may keep missing entries, which simply test false.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

  void Reset(T* object = nullptr) {
    ptr_ = object;
    id_ = object ? static_cast<const Object*>(object)->Id() : ObjectId{};
  }

  /// The object, or nullptr when it is missing (missing is an expected state here).
  T* Get() const { return ptr_ && ObjectRegistry::Resolve(id_) ? ptr_ : nullptr; }
  /// The object, for a call that needs it. Missing, it is a fault where it is used: reported with the
  /// caller's place; debug builds stop, release builds return nullptr and the caller skips the call:
  ///   if (Popup* popup = _popup.Required()) popup->Show();
  T* Required(RefUse where = {__builtin_FILE(), __builtin_LINE(), __builtin_FUNCTION()}) const {
    T* object = Get();
    if (!object) ReportMissingRef(id_, where);
    return object;
  }
  /// Only where the object is known to be there (tested just before, or owned). Missing, it is reported as in
  /// Required, and release builds stop too: there is no call to skip, and going on would dereference null.
  T* operator->() const { return Present({__FILE__, __LINE__, __PRETTY_FUNCTION__}); }
  T& operator*() const { return *Present({__FILE__, __LINE__, __PRETTY_FUNCTION__}); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  /// True if the Ref was ever set, even if its object is gone since.
  bool WasSet() const { return bool(id_); }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* o) const { return Get() == o; }

 private:
  T* Present(RefUse where) const {
    T* object = Required(where);
    if (!object) std::abort();
    return object;
  }

  T* ptr_ = nullptr;
  ObjectId id_{};
};

}  // namespace engine
