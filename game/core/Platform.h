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

/// Plain pointers owned by the host, which outlives every scene. Tests fill it with in-memory stand-ins.
struct Platform {
  engine::KeyValueStore* store = nullptr;
  engine::IAnalytics* analytics = nullptr;
  engine::ISocial* social = nullptr;
  engine::DevCommands* devCommands = nullptr;
  engine::AudioEngine* audio = nullptr;

  static Platform& Current();
};

}  // namespace game
