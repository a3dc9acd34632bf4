// The key-value store of the browser build: the page's local storage, which outlives the tab and reloads.
#pragma once
#ifdef __EMSCRIPTEN__

#include <string>

#include "engine/storage/KeyValueStore.h"

namespace engine {

/// Keeps each key in the browser's local storage, under `prefix` + key, so other pages of the same origin
/// keep theirs. Bytes are kept exactly: each byte is one character of the stored string. Local storage writes
/// synchronously into the browser's own process, so a value is there for every later page of the origin
/// (a reload, a new tab) as soon as Set returns. Throws StoreUnavailable when the page may not use local
/// storage (an opaque origin, storage switched off) and StorageError when a write is refused (the quota).
class BrowserStore : public KeyValueStore {
 public:
  explicit BrowserStore(std::string prefix = "inkderby:");
  std::optional<std::string> Get(std::string_view key) override;
  void Set(std::string_view key, std::string_view value) override;
  void Remove(std::string_view key) override;
  bool Has(std::string_view key) override;

 private:
  std::string Name(std::string_view key) const { return prefix_ + std::string(key); }
  std::string prefix_;
};

}  // namespace engine

#endif
