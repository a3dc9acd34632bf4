// Reads through to a store that cannot be written; writes kept in memory.
#include "engine/storage/OverlayStore.h"

namespace engine {

std::optional<std::string> OverlayStore::Get(std::string_view key) {
  if (auto it = _changes.find(key); it != _changes.end()) return it->second;
  return _base ? _base->Get(key) : std::nullopt;
}

void OverlayStore::Set(std::string_view key, std::string_view value) {
  _changes.insert_or_assign(std::string(key), std::string(value));
}

void OverlayStore::Remove(std::string_view key) { _changes.insert_or_assign(std::string(key), std::nullopt); }

bool OverlayStore::Has(std::string_view key) { return Get(key).has_value(); }

}  // namespace engine
