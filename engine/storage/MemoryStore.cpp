// An in-memory key-value store.
#include "engine/storage/MemoryStore.h"

namespace engine {

std::optional<std::string> MemoryStore::Get(std::string_view key) {
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

void MemoryStore::Set(std::string_view key, std::string_view value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::string(value));
  } else {
    it->second.assign(value);
  }
}

void MemoryStore::Remove(std::string_view key) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
}

bool MemoryStore::Has(std::string_view key) { return _values.find(key) != _values.end(); }

}  // namespace engine
