#include "game/core/SaveSystem.h"

#include <iostream>

#include "engine/core/EventLog.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Platform.h"

namespace game {

SaveSystem::SaveSystem() : store_(Platform::Current().store) {}
SaveSystem::SaveSystem(engine::KeyValueStore* store, const engine::EventLog* log) : store_(store), log_(log) {}

void SaveSystem::Load() {
  std::string text = store_ ? store_->Get(SaveKey).value_or("") : "";
  if (text.empty()) {
    _saveData = SaveData{};
    return;
  }
  std::string why;
  if (auto parsed = SaveData::FromJson(text, &why)) {
    _saveData = *parsed;
    return;
  }
  // Starting over is better than not starting; the text itself is kept for whoever wants it back.
  std::string kept = KeepUnreadable(text);
  std::cerr << "inkderby: saved progress under \"" << SaveKey << "\" cannot be read (" << why
            << "); starting from the first level. The unreadable text is kept under \"" << kept << "\".\n";
  _saveData = SaveData{};
}

std::string SaveSystem::KeepUnreadable(const std::string& text) {
  // Numbered rather than replaced: a second bad text must not cost the first. The same text met again (a
  // restart before any completion stored a good record) is kept once.
  for (int n = 1;; ++n) {
    std::string key = std::string(UnreadableKey) + (n == 1 ? "" : "." + std::to_string(n));
    std::optional<std::string> held = store_->Get(key);
    if (held == text) return key;
    if (!held) {
      store_->Set(key, text);
      return key;
    }
  }
}

void SaveSystem::Save() {
  std::string text = _saveData.ToJson();
  if (store_) store_->Set(SaveKey, text);
  if (log_) log_->Emit("save", {{"key", SaveKey}, {"value", text}});
}

}  // namespace game
