/*
 * Keeps a table of registered objects and hands out ids made of a slot index and that slot's
 * generation, reusing freed slots. The table and the free list are shared by all callers and
 * created on first use.
 */
#include "engine/core/Object.h"

namespace engine {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays empty: the null id
  return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

ObjectId ObjectRegistry::Register(Object* object) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  slots[id.index].object = nullptr;
  // Ids given out earlier no longer match the slot, so a repeated Unregister returns early and
  // cannot remove a newer object.
  ++slots[id.index].generation;
  FreeList().push_back(id.index);
}

size_t ObjectRegistry::LiveCount() {
  size_t n = 0;
  for (const auto& s : Slots()) n += s.object != nullptr;
  return n;
}

}  // namespace engine
