#include "game/core/SaveSystem.h"

#include <iostream>

#include "engine/core/EventLog.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageError.h"
#include "game/core/Platform.h"
#include "game/core/StoredText.h"

namespace game {

SaveSystem::SaveSystem() : _store(Platform::Current().store) {}
SaveSystem::SaveSystem(engine::KeyValueStore* store, const engine::EventLog* log)
    : _store(store), _log(log) {}

void SaveSystem::Load() {
  std::string text = _store ? _store->Get(SaveKey).value_or("") : "";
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
  return game::KeepUnreadable(*_store, UnreadableKey, text);
}

SaveSystem::~SaveSystem() {
  StorePending();
  // The last chance has passed: the record goes where a person can still find it.
  if (_pending)
    std::cerr << "inkderby: progress could not be stored before the game ended; the record not stored was "
              << *_pending << "\n";
}

void SaveSystem::Save() {
  std::string text = _saveData.ToJson();
  _pending = text;
  std::string refusal = StorePending();
  // The log says what the store took; a text it refused is not a save, whatever is tried later.
  if (!_log) return;
  if (refusal.empty())
    _log->Emit("save", {{"key", SaveKey}, {"value", text}});
  else
    _log->Emit("saveRefused", {{"key", SaveKey}, {"value", text}, {"error", refusal}});
}

std::string SaveSystem::StorePending() {
  if (!_pending || !_store) return "";
  try {
    _store->Set(SaveKey, *_pending);
    _pending.reset();
    return "";
  } catch (const engine::StorageError& e) {
    // The store waited its while already; losing the progress would be worse than trying again later.
    if (!_refusalReported)
      std::cerr << "inkderby: progress cannot be stored now (" << e.what()
                << "); it is kept and tried again at the next save and when the game ends.\n";
    _refusalReported = true;
    std::string why = e.what();
    return why.empty() ? "refused" : why;
  }
}

}  // namespace game
