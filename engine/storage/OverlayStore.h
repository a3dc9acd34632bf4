// A store over one that cannot be written: reads reach it, writes stay in memory.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/storage/KeyValueStore.h"

namespace engine {

/// Reads what `base` holds (nothing, when there is no base) unless this object has since set or removed the
/// key; sets and removes live only as long as the object. A run whose store cannot be written plays on with
/// it as if its progress were stored, and the file is left exactly as it was.
class OverlayStore : public KeyValueStore {
 public:
  explicit OverlayStore(std::unique_ptr<KeyValueStore> base = nullptr) : base_(std::move(base)) {}

  std::optional<std::string> Get(std::string_view key) override;
  void Set(std::string_view key, std::string_view value) override;
  void Remove(std::string_view key) override;
  bool Has(std::string_view key) override;

 private:
  std::unique_ptr<KeyValueStore> base_;
  // A key this object wrote: its value, or nothing once removed.
  std::map<std::string, std::optional<std::string>, std::less<>> changes_;
};

}  // namespace engine
