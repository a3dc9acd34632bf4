// Keeps the one live progress record and stores it as JSON in the device's key-value store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/core/SaveData.h"

namespace engine {
class KeyValueStore;
class EventLog;
}  // namespace engine

namespace game {

class SaveSystem {
 public:
  static constexpr std::string_view SaveKey = "SaveData_KEY";
  /// Where a stored text that cannot be read as the record is kept, so a bad read never loses it: the first
  /// under this key, each different one after it under this key + ".2", ".3" and so on.
  static constexpr std::string_view UnreadableKey = "SaveData_KEY.unreadable";

  /// Uses the platform's store (Platform::Current().store).
  SaveSystem();
  /// For tests and tools: an explicit store and an optional event log.
  explicit SaveSystem(engine::KeyValueStore* store, const engine::EventLog* log = nullptr);

  /// The live record itself; users change it in place.
  SaveData& GetSaveData() { return _saveData; }
  /// Reads the stored record, or starts with the first-run values. Stores nothing, except that an unreadable
  /// text not kept yet is copied under the next free unreadable key (and reported once on stderr) before the
  /// first-run values are used.
  void Load();
  /// Stores the record under SaveKey, replacing the earlier value. When the store refuses (another process
  /// holds its lock past the wait, a full disk), the text is kept and tried again at the next Save and when
  /// this object ends, so a completion is never lost; the first refusal is reported once on stderr. The log
  /// gets a "save" line for a text the store took and a "saveRefused" line (with the error) for one it
  /// refused.
  void Save();
  /// Whether a saved text still waits for the store.
  bool HasPendingSave() const { return _pending.has_value(); }
  ~SaveSystem();
  SaveSystem(const SaveSystem&) = delete;
  SaveSystem& operator=(const SaveSystem&) = delete;
  void SetLog(const engine::EventLog* log) { _log = log; }

 private:
  /// Copies `text` under the first free unreadable key, unless one holds it already; returns that key.
  std::string KeepUnreadable(const std::string& text);

  /// Tries to store the waiting text; returns the store's refusal, or nothing when it took it.
  std::string StorePending();

  SaveData _saveData;
  engine::KeyValueStore* _store;
  std::optional<std::string> _pending;
  bool _refusalReported = false;
  const engine::EventLog* _log = nullptr;
};

}  // namespace game
