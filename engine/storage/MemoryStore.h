// A store that lives only as long as the object: for tests and runs that must leave nothing behind.
#pragma once

#include <functional>
#include <map>

#include "engine/storage/KeyValueStore.h"

namespace engine {

/// An in-memory KeyValueStore. Starts empty; nothing survives the object.
class MemoryStore : public KeyValueStore {
 public:
  std::optional<std::string> Get(std::string_view key) override;
  void Set(std::string_view key, std::string_view value) override;
  void Remove(std::string_view key) override;
  bool Has(std::string_view key) override;

 private:
  // std::less<> lets the string_view arguments be looked up without a copy.
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
