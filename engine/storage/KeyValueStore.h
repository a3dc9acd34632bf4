// The persistent store of texts that saved progress goes through; the game never sees how it is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A map from text keys to text values. Keys and values are kept byte for byte (no encoding check).
/// Implementations are used from the main thread only.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  /// The value stored under `key`, or nothing when the key is absent. An empty value is a value.
  virtual std::optional<std::string> Get(std::string_view key) = 0;
  /// Stores `value` under `key`, replacing any earlier value. A store on disk has it there, durably,
  /// when the call returns.
  virtual void Set(std::string_view key, std::string_view value) = 0;
  /// Removes `key`; removing an absent key does nothing.
  virtual void Remove(std::string_view key) = 0;
  /// Whether a value (possibly empty) is stored under `key`.
  virtual bool Has(std::string_view key) = 0;
};

}  // namespace engine
