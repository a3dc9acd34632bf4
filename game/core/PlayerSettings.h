// The player's own choices of sound, kept in the store beside the progress under a key of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class KeyValueStore;
}

namespace game {

/// Volumes are the linear 0..1 levels the mixer's exposed parameters take (Audio::ChangeVolume); the
/// defaults are the levels the game starts its mixer with, so a player who never opens the settings hears
/// the game as it always sounded.
struct PlayerSettings {
  static constexpr float DefaultMusic = 0.9f;
  static constexpr float DefaultEffects = 0.8f;

  bool Muted = false;
  float MusicVolume = DefaultMusic;
  float EffectVolume = DefaultEffects;

  bool operator==(const PlayerSettings&) const = default;
  /// A volume as kept: clamped to 0..1 and rounded to hundredths (a slider's drag leaves long fractions).
  static float Level(float volume);
  /// {"Muted":false,"MusicVolume":0.9,"EffectVolume":0.8}, members in that order, no whitespace.
  std::string ToJson() const;
  /// Missing members keep their defaults and unknown ones are ignored; anything else that is not the record
  /// (a wrong type, a volume outside 0..1) gives nullopt and `why`.
  static std::optional<PlayerSettings> FromJson(std::string_view text, std::string* why = nullptr);
  /// The event log's fields: muted, music, effects.
  nlohmann::ordered_json LogFields() const;
};

/// The settings in force for the run, read once from the store and written back when the player changes
/// them. Owned by the host (it names them first in the event log), reached by the game through the platform.
class SettingsStore {
 public:
  static constexpr std::string_view Key = "Settings_KEY";
  /// Where a stored text that is not the record is kept (then .2, .3, ... for different ones).
  static constexpr std::string_view UnreadableKey = "Settings_KEY.unreadable";

  /// `store` may be null (no store: the defaults, nothing kept).
  explicit SettingsStore(engine::KeyValueStore* store) : _store(store) {}
  /// Stores a change that is not stored yet.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Reads the stored entry; a missing one is the defaults, an unreadable one is kept aside (reported once
  /// on stderr) and the defaults are used.
  void Load();
  const PlayerSettings& Current() const { return _current; }
  /// The player's change: in force at once, stored by Store (or at the end).
  void Set(const PlayerSettings& settings);
  /// Muted for this run only (the command line): stored only with a later change of the player's.
  void MuteThisRun() { _current.Muted = true; }
  /// Writes the settings if the player changed them since they were read or last stored. A store that
  /// refuses (a full disk) is said once on stderr, and the change is tried again at the next Store.
  void Store();

 private:
  engine::KeyValueStore* _store;
  PlayerSettings _current;
  bool _changed = false;
  bool _refusalReported = false;
};

}  // namespace game
