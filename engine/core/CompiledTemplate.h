// The checked form of a template: what building it from its JSON found, kept so that later
// builds skip the JSON.
//
// The first build of a template (or its check at boot) reads the JSON with every check (JsonFieldReader), and
// records as it goes: each object's final name, layer, active flag and local pose; each component's factory
// and enabled flag, and the fields its Describe visited with the values read; each reference as the index of
// the object it resolved to. Later builds replay that record: no JSON lookups, no key checks, no path
// strings, no reference paths to follow. Describe is called as before, so a component's own field description
// stays the one source; the replay checks that it visits the same fields in the same order, and a template
// whose description does not (a mismatch) goes back to being read from its JSON every time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

namespace detail {
template <class V>
struct ValueOf;
template <class... Ts>
struct ValueOf<std::variant<Ts...>> {
  using type = std::variant<std::remove_pointer_t<Ts>...>;
};
}  // namespace detail

/// A field's value as read: one alternative per FieldPtr alternative, in the same order.
using FieldValue = detail::ValueOf<FieldPtr>::type;

/// One visit a component's Describe made while its fields were read.
struct FieldStep {
  enum class Kind : std::uint8_t { Value, Enum, Reference, ReferenceList, Record };
  Kind kind = Kind::Value;
  bool present = false;  // the file held the member (absent ones keep their defaults)
  std::string name;
  FieldValue value;
  int enumValue = 0;
  std::vector<std::int32_t> refs;  // per reference: its index in CompiledTemplate::references, -1 for null
  std::vector<FieldStep> record;   // the steps of a nested record
};

/// Thrown by a replay that meets a Describe visiting other fields than were recorded.
struct PlanMismatch {};

class CompiledTemplate {
 public:
  struct Object {
    std::int32_t parent = -1;  // index of the parent object; -1: the root
    std::string name;
    int layer = 0;
    bool active = true;
    Vec3 position, scale;
    Quat rotation;
    std::uint32_t firstComponent = 0, componentCount = 0;
  };
  struct Component {
    const ComponentRegistry::Factory* factory = nullptr;
    bool enabled = true;
    std::vector<FieldStep> fields;
  };
  struct Target {
    std::uint32_t object = 0;
    std::size_t nth = 0;  // "#N": the n-th component of the type on it
  };

  /// Objects in creation order (parents before children, siblings in file order).
  std::vector<Object> objects;
  std::vector<Component> components;
  std::vector<Target> references;

  /// Builds the tree under `parent` and points its references; `created` receives the components in order.
  /// Throws PlanMismatch (leaving what it built for the caller to discard) when a Describe
  /// strays from the record.
  GameObject& Build(Scene& scene, GameObject* parent, std::vector<engine::Component*>& created) const;
};

/// Reads fields from a recorded plan instead of a file (see CompiledTemplate).
class PlanFieldReader final : public FieldReader {
 public:
  /// A reference met while replaying, set once the whole tree exists.
  struct Deferred {
    std::function<bool(GameObject*)> set;
    std::function<bool(GameObject*, size_t)> setNth;
    std::function<bool(size_t, GameObject*)> listSet;
    std::function<bool(size_t, GameObject*, size_t)> listSetNth;
    size_t index = 0;  // the element, for a list
    std::int32_t reference = 0;
  };
  PlanFieldReader(const std::vector<FieldStep>& steps, std::vector<Deferred>& deferred)
      : steps_(steps), deferred_(deferred) {}
  /// Throws PlanMismatch unless every recorded step was visited.
  void Finish() const;

  void Value(std::string_view name, FieldPtr field) override;
  void Enum(std::string_view name, int& value, std::span<const std::string_view> names) override;
  void Reference(std::string_view name, RefSlot slot) override;
  void ReferenceList(std::string_view name, RefListSlot slot) override;
  void Record(std::string_view name, const std::function<void(FieldVisitor&)>& describe) override;
  bool Reject(std::initializer_list<std::string_view>, const std::string&) override { throw PlanMismatch{}; }

 private:
  const FieldStep& Next(FieldStep::Kind kind, std::string_view name);
  const std::vector<FieldStep>& steps_;
  std::vector<Deferred>& deferred_;
  size_t at_ = 0;
};

}  // namespace engine
