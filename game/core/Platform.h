// The device facilities the game uses, provided by the host before the scene boots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
  /// The seed the session plays with (an exported challenge carries it).
  uint32_t seed = 1;
  /// Where exported challenges are written (the data folder's challenges/); empty: a run that touches no data
  /// folder writes none.
  std::string challengeFolder;
  /// Handed each exported challenge's text (the page makes a link of it); may be empty.
  std::function<void(const std::string& text)> challengeExported;
  /// The level template a played challenge stands in for (its enemy is the challenger's vehicle), and that
  /// vehicle's name; both empty when no challenge is played.
  std::string challengeLevel, challengeName;

  static Platform& Current();
};

}  // namespace game
