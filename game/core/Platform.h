// The device facilities the game uses, provided by the host before the scene boots.
#pragma once

namespace engine {
class KeyValueStore;
class IAnalytics;
class ISocial;
class DevCommands;
class AudioEngine;
}  // namespace engine

namespace game {

class SettingsStore;

/// Plain pointers owned by the host, which outlives every scene. Tests fill it with in-memory stand-ins.
struct Platform {
  engine::KeyValueStore* store = nullptr;
  engine::IAnalytics* analytics = nullptr;
  engine::ISocial* social = nullptr;
  engine::DevCommands* devCommands = nullptr;
  engine::AudioEngine* audio = nullptr;
  /// The sound output is a real device: the effects are started only then (headless runs log them alone).
  bool audible = false;
  /// The player's sound settings in force; null plays the defaults.
  SettingsStore* settings = nullptr;

  static Platform& Current();
};

}  // namespace game
