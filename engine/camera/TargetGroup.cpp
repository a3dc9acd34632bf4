// Weighted membership and the bounding sphere of a camera target group.
#include "engine/camera/TargetGroup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/AuthoredCheck.h"
#include "engine/core/JsonFields.h"

namespace engine {

namespace {

bool Counts(const TargetGroup::Member& m) { return m.weight > 0.0f && m.target; }
bool ValidAmount(float v) { return v >= 0.0f && std::isfinite(v); }

}  // namespace

void TargetGroup::AddMember(GameObject* target, float weight, float radius) {
  if (!target) return;
  if (!ValidAmount(weight) || !ValidAmount(radius))
    throw std::invalid_argument("TargetGroup member weight and radius must be finite and not negative");
  if (Member* m = FindMember(target)) {
    m->weight = weight;
    m->radius = radius;
    return;
  }
  members_.push_back({Ref<GameObject>(target), weight, radius});
}

void TargetGroup::RemoveMember(const Ref<GameObject>& target) {
  if (!target.WasSet()) return;
  auto it =
      std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.target == target; });
  if (it != members_.end()) members_.erase(it);
}

TargetGroup::Member* TargetGroup::FindMember(const Ref<GameObject>& target) {
  if (!target.WasSet()) return nullptr;
  for (Member& m : members_)
    if (m.target == target) return &m;
  return nullptr;
}

bool TargetGroup::HasLiveMembers() const { return std::any_of(members_.begin(), members_.end(), Counts); }

Vec3 TargetGroup::Center() const {
  Vec3 sum;
  float total = 0.0f;
  for (const Member& m : members_) {
    if (!Counts(m)) continue;
    sum += m.target->transform().position() * m.weight;
    total += m.weight;
  }
  return total > 0.0f ? sum / total : transform().position();
}

float TargetGroup::BoundingRadius() const {
  Vec3 c = Center();
  float r = 0.0f;
  for (const Member& m : members_)
    if (Counts(m)) r = std::max(r, Distance(c, m.target->transform().position()) + m.radius);
  return r;
}

void TargetGroup::DescribeMember(FieldVisitor& v, size_t index) {
  // A slot by index rather than a Ref& field: the member list may grow while a template is read, and
  // references are resolved after the whole tree is built.
  v.Reference("Target", RefSlot{"GameObject",
                                [this, index]() -> GameObject* {
                                  return index < members_.size() ? members_[index].target.Get() : nullptr;
                                },
                                [this, index](GameObject* g) {
                                  if (index < members_.size()) members_[index].target.Reset(g);
                                  return true;
                                },
                                {},
                                {}});
  Member& m = members_[index];
  float weight = m.weight, radius = m.radius;
  v.Field("Weight", m.weight);
  if (!CheckAuthored(v, ValidAmount(m.weight), {"Weight"}, "must not be negative")) m.weight = weight;
  v.Field("Radius", m.radius);
  if (!CheckAuthored(v, ValidAmount(m.radius), {"Radius"}, "must not be negative")) m.radius = radius;
}

void TargetGroup::Describe(FieldVisitor& v) {
  v.Record("Members", [this](FieldVisitor& list) {
    if (!dynamic_cast<FieldReader*>(&list)) {
      for (size_t i = 0; i < members_.size(); ++i)
        list.Record(std::to_string(i), [this, i](FieldVisitor& m) { DescribeMember(m, i); });
      return;
    }
    // Reading: the visitor cannot list the keys, so ask for "0", "1", ... until one is absent. A key past a
    // gap is never claimed and the reader reports it as an unknown field.
    members_.clear();
    for (size_t i = 0;; ++i) {
      bool present = false;
      list.Record(std::to_string(i), [this, i, &present](FieldVisitor& m) {
        present = true;
        members_.resize(i + 1);
        DescribeMember(m, i);
      });
      if (!present) break;
    }
  });
}

}  // namespace engine
