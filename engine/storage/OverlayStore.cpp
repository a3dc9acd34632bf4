// Reads through to a store that cannot be written; writes kept in memory.
#include "engine/storage/OverlayStore.h"

namespace engine {

std::optional<std::string> OverlayStore::Get(std::string_view key) {
  if (auto it = changes_.find(key); it != changes_.end()) return it->second;
  return base_ ? base_->Get(key) : std::nullopt;
}

void OverlayStore::Set(std::string_view key, std::string_view value) {
  changes_.insert_or_assign(std::string(key), std::string(value));
}

void OverlayStore::Remove(std::string_view key) { changes_.insert_or_assign(std::string(key), std::nullopt); }

bool OverlayStore::Has(std::string_view key) { return Get(key).has_value(); }

}  // namespace engine
