// Contact diffing between consecutive steps.
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace engine {

namespace {

bool KeyLess(const TouchingPair& l, const TouchingPair& r) {
  if (l.a.Packed() != r.a.Packed()) return l.a.Packed() < r.a.Packed();
  return l.b.Packed() < r.b.Packed();
}
bool SameKey(const TouchingPair& l, const TouchingPair& r) { return l.a == r.a && l.b == r.b; }

ContactEvent MakeEvent(const TouchingPair& p, bool begin) {
  ContactEvent e;
  if (p.trigger) {
    e.kind = begin ? ContactKind::TriggerBegin : ContactKind::TriggerEnd;
  } else {
    e.kind = begin ? ContactKind::CollisionBegin : ContactKind::CollisionEnd;
  }
  e.a = p.a;
  e.b = p.b;
  e.userA = p.userA;
  e.userB = p.userB;
  e.point = p.point;
  e.normal = p.normal;
  return e;
}

}  // namespace

void ContactTracker::Finish(std::vector<ContactEvent>& events) {
  // Sorting gives a stable event order and a linear merge; with about one pair per body this costs less than
  // a hash set, and a compound body's several manifolds fold into one pair.
  std::sort(current_.begin(), current_.end(), [](const TouchingPair& l, const TouchingPair& r) {
    if (SameKey(l, r)) return l.depth < r.depth;  // deepest first, so the merge keeps it
    return KeyLess(l, r);
  });
  current_.erase(std::unique(current_.begin(), current_.end(), SameKey), current_.end());

  auto prev = previous_.begin();
  auto cur = current_.begin();
  while (prev != previous_.end() || cur != current_.end()) {
    if (cur == current_.end() || (prev != previous_.end() && KeyLess(*prev, *cur))) {
      events.push_back(MakeEvent(*prev, false));
      ++prev;
    } else if (prev == previous_.end() || KeyLess(*cur, *prev)) {
      events.push_back(MakeEvent(*cur, true));
      ++cur;
    } else {
      if (prev->trigger != cur->trigger) {
        events.push_back(MakeEvent(*prev, false));
        events.push_back(MakeEvent(*cur, true));
      }
      ++prev;
      ++cur;
    }
  }
  previous_.swap(current_);
  current_.clear();
}

void ContactTracker::Clear() {
  current_.clear();
  previous_.clear();
}

}  // namespace engine
