// An in-memory key-value store.
#include "engine/storage/MemoryStore.h"

namespace engine {

std::optional<std::string> MemoryStore::Get(std::string_view key) {
  auto it = values_.find(key);
  // Absence is nullopt, which callers can tell apart from a stored empty string.
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryStore::Set(std::string_view key, std::string_view value) {
  // Looking up first means a key string is built only for a new entry; an existing one just has
  // its value overwritten.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    it->second.assign(value);
  }
}

void MemoryStore::Remove(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

bool MemoryStore::Has(std::string_view key) { return values_.find(key) != values_.end(); }

}  // namespace engine
