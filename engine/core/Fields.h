// One description of a type's authored fields, visited for loading, the scene dump and the inspector.
//
//   void Describe(FieldVisitor& v) override {
//     v.Heading("Movement");
//     v.Field("MoveSpeed", MoveSpeed);
//     v.Field("_completePopup", _completePopup);   // Ref<UIScaler>: "@Path/To/Object" in a template
//   }
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

/// A reference to another template (an object the code instantiates: a stroke, a level, a wheel).
/// Stored as a path relative to the assets folder; loading checks that the template exists.
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

/// A file in the assets folder (a picture, a sound clip, a mixer description).
struct AssetPath {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const AssetPath&) const = default;
};

using FieldPtr = std::variant<bool*, int*, float*, std::string*, Vec2*, Vec3*, Color*, Quat*,
                              std::vector<float>*, std::vector<int>*, std::vector<std::string>*,
                              std::vector<Vec3>*, TemplateRef*, std::vector<TemplateRef>*, AssetPath*>;

/// Marks a reference that the code uses without a check: `v.Field("_popup", _popup, engine::Required)`. A
/// file that leaves it out or sets it to null fails to load, naming the file and field.
struct RequiredTag {};
inline constexpr RequiredTag Required{};

/// Type-erased access to a Ref field: what it points at, and how to point it at an object.
/// An object may carry several components of the referenced type (a sphere holds one hinge joint per
/// neighbour): `nth` says which one the reference points at (0: the first), `setNth` points it at the n-th.
/// Both are empty for references to objects and for slots that only ever name the first component.
struct RefSlot {
  std::string_view typeName;  // "GameObject" or the component type expected
  std::function<GameObject*()> get;
  /// Points the reference at `target` (or at its first component); false if the target lacks that component.
  std::function<bool(GameObject*)> set;
  std::function<size_t()> nth;
  std::function<bool(GameObject*, size_t)> setNth;
  bool required = false;  // a file must point it at an object
};
struct RefListSlot {
  std::string_view typeName;
  std::function<size_t()> size;
  std::function<GameObject*(size_t)> get;
  std::function<void(size_t)> resize;
  std::function<bool(size_t, GameObject*)> set;
  std::function<size_t(size_t)> nth;
  std::function<bool(size_t, GameObject*, size_t)> setNth;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  /// An editing heading that stands above the fields that follow it.
  virtual void Heading(std::string_view) {}
  virtual void Value(std::string_view name, FieldPtr field) = 0;
  /// An integer-backed enumeration with its member names in value order.
  virtual void Enum(std::string_view name, int& value, std::span<const std::string_view> names) = 0;
  virtual void Reference(std::string_view name, RefSlot slot) = 0;
  virtual void ReferenceList(std::string_view name, RefListSlot slot) = 0;
  /// A nested plain record with its own fields.
  virtual void Record(std::string_view name, const std::function<void(FieldVisitor&)>& describe) = 0;
  /// A value that loaded but breaks a rule of its type. A file reader throws an AssetError located at the
  /// first of `fields` that the file holds (or at the first field when none is there); other visitors return
  /// false, and the caller keeps its previous value.
  virtual bool Reject(std::initializer_list<std::string_view> /*fields*/, const std::string& /*message*/) {
    return false;
  }
  /// The same for a rule on the whole record (a list that must not be empty): a file reader throws only once
  /// the record is read and its unknown members reported, since a misspelled member is what
  /// leaves a list empty.
  virtual bool RejectAfterRecord(std::initializer_list<std::string_view> fields, const std::string& message) {
    return Reject(fields, message);
  }

  template <class T>
  requires std::is_constructible_v<FieldPtr, T*>
  void Field(std::string_view name, T& value) { Value(name, FieldPtr(&value)); }

  template <class T>
  void Field(std::string_view name, Ref<T>& ref) {
    Reference(name, SlotOf(ref, false));
  }
  template <class T>
  void Field(std::string_view name, Ref<T>& ref, RequiredTag) {
    Reference(name, SlotOf(ref, true));
  }

  template <class T>
  void Field(std::string_view name, std::vector<Ref<T>>& list) {
    RefListSlot slot{TypeNameOf<T>(),
                     [&list] { return list.size(); },
                     [&list](size_t i) -> GameObject* { return OwnerOf(list[i].Get()); },
                     [&list](size_t n) { list.resize(n); },
                     [&list](size_t i, GameObject* target) { return Assign(list[i], target, 0); },
                     {},
                     {}};
    if constexpr (!std::is_same_v<T, GameObject>) {
      slot.nth = [&list](size_t i) { return IndexOnObject(list[i].Get()); };
      slot.setNth = [&list](size_t i, GameObject* target, size_t n) { return Assign(list[i], target, n); };
    }
    ReferenceList(name, std::move(slot));
  }

  template <class E>
  requires std::is_enum_v<E>
  void Field(std::string_view name, E& value, std::span<const std::string_view> names) {
    int v = static_cast<int>(value);
    Enum(name, v, names);
    value = static_cast<E>(v);
  }

  /// A nested record whose type has `void Describe(FieldVisitor&)`.
  template <class R>
  requires requires(R& r, FieldVisitor& v) { r.Describe(v); }
  void Field(std::string_view name, R& record) {
    Record(name, [&record](FieldVisitor& v) { record.Describe(v); });
  }

 private:
  template <class T>
  static RefSlot SlotOf(Ref<T>& ref, bool required) {
    RefSlot slot{TypeNameOf<T>(),
                 [&ref]() -> GameObject* { return OwnerOf(ref.Get()); },
                 [&ref](GameObject* target) { return Assign(ref, target, 0); },
                 {},
                 {},
                 required};
    if constexpr (!std::is_same_v<T, GameObject>) {
      slot.nth = [&ref] { return IndexOnObject(ref.Get()); };
      slot.setNth = [&ref](GameObject* target, size_t n) { return Assign(ref, target, n); };
    }
    return slot;
  }
  template <class T>
  static std::string_view TypeNameOf();
  template <class T>
  static GameObject* OwnerOf(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return p;
    else
      return &p->gameObject();
  }
  template <class T>
  static bool Assign(Ref<T>& ref, GameObject* target, size_t nth) {
    if (!target) {
      ref.Reset();
      return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      ref.Reset(target);
      return true;
    } else {
      T* c = nullptr;
      for (const auto& comp : target->components())
        if (comp->IsAlive())
          if (auto* t = dynamic_cast<T*>(comp.get()); t && nth-- == 0) {
            c = t;
            break;
          }
      ref.Reset(c);
      return c != nullptr;
    }
  }
  /// Which of its object's live components of type T `p` is (0 for the first, or for none).
  template <class T>
  static size_t IndexOnObject(T* p) {
    if (!p) return 0;
    size_t n = 0;
    for (const auto& comp : p->gameObject().components()) {
      if (comp.get() == p) return n;
      if (comp->IsAlive() && dynamic_cast<T*>(comp.get())) ++n;
    }
    return 0;
  }
};

/// A visitor that loads values into what it visits (from a file, or from a template's checked form), as
/// opposed to one that writes them out or edits them.
class FieldReader : public FieldVisitor {};

}  // namespace engine

#include "engine/core/ComponentRegistry.h"

namespace engine {
template <class T>
std::string_view FieldVisitor::TypeNameOf() {
  if constexpr (std::is_same_v<T, GameObject>)
    return "GameObject";
  else
    return ComponentRegistry::NameOf<T>();
}
}  // namespace engine
