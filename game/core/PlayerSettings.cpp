/*
 * Turns the sound settings into a small JSON record and back, and holds the settings in force
 * between the game and the store. Load replaces them with the stored record or the defaults, Set
 * takes a change and marks it, and Store writes only a marked change. Volumes are rounded to
 * hundredths both when set and when written, so levels that read the same also compare the same.
 */
#include "game/core/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageError.h"
#include "game/core/StoredText.h"

namespace game {

namespace {

// Hundredths, as doubles: a float's 0.9 would be written as 0.8999999761581421.
double Written(float level) { return std::round(double(level) * 100) / 100; }

}  // namespace

// Not-a-number and the infinities give 0, tested first because clamp lets not-a-number through.
// 1.7 becomes 1 and 0.456 becomes 0.46.
float PlayerSettings::Level(float volume) {
  if (!std::isfinite(volume)) return 0;
  return float(Written(std::clamp(volume, 0.0f, 1.0f)));
}

std::string PlayerSettings::ToJson() const {
  nlohmann::ordered_json j;
  j["Muted"] = Muted;
  j["MusicVolume"] = Written(MusicVolume);
  j["EffectVolume"] = Written(EffectVolume);
  return j.dump();
}

nlohmann::ordered_json PlayerSettings::LogFields() const {
  return {{"muted", Muted}, {"music", Written(MusicVolume)}, {"effects", Written(EffectVolume)}};
}

std::optional<PlayerSettings> PlayerSettings::FromJson(std::string_view text, std::string* why) {
  std::optional<nlohmann::json> parsed = ParseStoredObject(text, why);
  if (!parsed) return std::nullopt;
  auto fail = [&](std::string reason) -> std::optional<PlayerSettings> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  PlayerSettings s;
  if (auto it = parsed->find("Muted"); it != parsed->end()) {
    if (!it->is_boolean()) return fail("Muted is not true or false");
    s.Muted = it->get<bool>();
  }
  for (auto [name, value] : {std::pair<const char*, float*>{"MusicVolume", &s.MusicVolume},
                             std::pair<const char*, float*>{"EffectVolume", &s.EffectVolume}}) {
    auto it = parsed->find(name);
    if (it == parsed->end()) continue;
    if (!it->is_number()) return fail(std::string(name) + " is not a number");
    double v = it->get<double>();
    // Tested before Level, which would clamp a stored 1.5 to 1 where the record has to be refused.
    if (!(v >= 0 && v <= 1)) return fail(std::string(name) + " is not between 0 and 1");
    *value = Level(float(v));
  }
  return s;
}

// Writes through the store's pointer, so the store must outlive this object.
SettingsStore::~SettingsStore() { Store(); }

void SettingsStore::Load() {
  _current = {};
  _changed = false;
  std::optional<std::string> text = _store ? _store->Get(Key) : std::nullopt;
  if (!text || text->empty()) return;
  std::string why;
  if (auto parsed = PlayerSettings::FromJson(*text, &why)) {
    _current = *parsed;
    return;
  }
  // The player's sound is worth less than a start: the defaults play, and the text is kept for whoever
  // wants it back.
  std::string kept;
  // A store that refuses the copy does not stop the load: the message then carries the reason
  // beside the key.
  try {
    kept = KeepUnreadable(*_store, UnreadableKey, *text);
  } catch (const engine::StorageError& e) {
    kept = std::string(UnreadableKey) + " (not kept: " + e.what() + ")";
  }
  std::cerr << "inkderby: the sound settings under \"" << Key << "\" cannot be read (" << why
            << "); playing with the default settings. The unreadable text is kept under \"" << kept
            << "\".\n";
}

void SettingsStore::Set(const PlayerSettings& settings) {
  PlayerSettings kept = settings;
  kept.MusicVolume = PlayerSettings::Level(kept.MusicVolume);
  kept.EffectVolume = PlayerSettings::Level(kept.EffectVolume);
  // Compared after rounding: a drag from 0.451 to 0.449 stays at 0.45 and leaves nothing to write.
  if (kept == _current) return;
  _current = kept;
  _changed = true;
}

void SettingsStore::Store() {
  if (!_changed || !_store) return;
  try {
    _store->Set(Key, _current.ToJson());
    // Cleared only once the write has returned, so a refused one leaves the change pending.
    _changed = false;
  } catch (const engine::StorageError& e) {
    if (!_refusalReported)
      std::cerr << "inkderby: the sound settings cannot be stored now (" << e.what()
                << "); they stay in force and are tried again at the next change.\n";
    _refusalReported = true;
  }
}

}  // namespace game
