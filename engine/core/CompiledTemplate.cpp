/*
 * Replays recorded field steps into newly made components and rebuilds the object tree around
 * them. Build fills plain fields while it creates objects, but only queues references in a shared
 * deferred list, because a target may be created later than the component pointing at it. A second
 * pass then sets them. The reader moves a cursor along the steps, and a difference in kind, name,
 * count or value type throws PlanMismatch.
 */
#include "engine/core/CompiledTemplate.h"

#include "engine/core/Scene.h"

namespace engine {

const FieldStep& PlanFieldReader::Next(FieldStep::Kind kind, std::string_view name) {
  if (at_ >= steps_.size()) throw PlanMismatch{};
  const FieldStep& s = steps_[at_++];
  // Steps are matched by position, so even an absent field must have its step consumed to keep
  // later ones aligned.
  if (s.kind != kind || s.name != name) throw PlanMismatch{};
  return s;
}

void PlanFieldReader::Finish() const {
  if (at_ != steps_.size()) throw PlanMismatch{};
}

void PlanFieldReader::Value(std::string_view name, FieldPtr field) {
  const FieldStep& s = Next(FieldStep::Kind::Value, name);
  if (!s.present) return;
  std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        // The stored type must equal the field's exactly: a float field with a recorded int throws
        // instead of converting.
        const T* v = std::get_if<T>(&s.value);
        if (!v) throw PlanMismatch{};
        *p = *v;
      },
      field);
}

void PlanFieldReader::Enum(std::string_view name, int& value, std::span<const std::string_view>) {
  const FieldStep& s = Next(FieldStep::Kind::Enum, name);
  if (s.present) value = s.enumValue;
}

void PlanFieldReader::Reference(std::string_view name, RefSlot slot) {
  const FieldStep& s = Next(FieldStep::Kind::Reference, name);
  if (!s.present || s.refs.empty() || s.refs[0] < 0) return;
  deferred_.push_back({std::move(slot.set), std::move(slot.setNth), {}, {}, 0, s.refs[0]});
}

void PlanFieldReader::ReferenceList(std::string_view name, RefListSlot slot) {
  const FieldStep& s = Next(FieldStep::Kind::ReferenceList, name);
  if (!s.present) return;
  // Nulls keep their slot so indices stay true: refs {4, -1, 7} size the list to 3 and defer
  // elements 0 and 2.
  slot.resize(s.refs.size());
  for (size_t i = 0; i < s.refs.size(); ++i)
    if (s.refs[i] >= 0) deferred_.push_back({{}, {}, slot.set, slot.setNth, i, s.refs[i]});
}

void PlanFieldReader::Record(std::string_view name, const std::function<void(FieldVisitor&)>& describe) {
  const FieldStep& s = Next(FieldStep::Kind::Record, name);
  if (!s.present) return;
  // The nested reader has its own cursor, hence its own Finish, but shares the deferred list, so
  // inner references wait for the whole tree too.
  PlanFieldReader sub(s.record, deferred_);
  describe(sub);
  sub.Finish();
}

GameObject& CompiledTemplate::Build(Scene& scene, GameObject* parent,
                                    std::vector<engine::Component*>& created) const {
  std::vector<GameObject*> built(objects.size());
  std::vector<PlanFieldReader::Deferred> deferred;
  for (size_t i = 0; i < objects.size(); ++i) {
    const Object& o = objects[i];
    // built[o.parent] is already filled because parents are recorded before their children.
    GameObject& obj = scene.CreateObject(o.name, o.parent < 0 ? parent : built[size_t(o.parent)]);
    built[i] = &obj;
    obj.SetLayer(o.layer);
    obj.SetActive(o.active);
    Transform& t = obj.transform();
    t.SetLocalPosition(o.position);
    t.SetLocalRotation(o.rotation);
    t.SetLocalScale(o.scale);
    for (uint32_t k = 0; k < o.componentCount; ++k) {
      const Component& plan = components[o.firstComponent + k];
      engine::Component& c = obj.Attach((*plan.factory)(), false);
      created.push_back(&c);
      c.SetEnabled(plan.enabled);
      PlanFieldReader reader(plan.fields, deferred);
      c.Describe(reader);
      reader.Finish();
    }
  }
  for (const auto& d : deferred) {
    const Target& to = references[size_t(d.reference)];
    GameObject* target = built[to.object];
    // A single reference has set or setNth, a list element neither. With nth above 0 the nth
    // setter must exist and succeed, otherwise the replay fails.
    bool ok = d.set || d.setNth ? (to.nth > 0 ? d.setNth && d.setNth(target, to.nth) : d.set(target))
                                : (to.nth > 0 ? d.listSetNth && d.listSetNth(d.index, target, to.nth)
                                              : d.listSet(d.index, target));
    if (!ok) throw PlanMismatch{};
  }
  return *built.front();
}

}  // namespace engine
