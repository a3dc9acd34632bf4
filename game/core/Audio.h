// Starts the game's two configured sounds and sets the mixer's levels.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class AudioMixer;
}  // namespace engine

namespace game {

struct AudioConfig;
class Config;
struct PlayerSettings;

class Audio : public engine::Component {
 public:
  static constexpr std::string_view MasterVolume = "MasterVolume";
  static constexpr std::string_view MusicVolume = "MusicVolume";
  static constexpr std::string_view EffectVolume = "EffectVolume";

  std::shared_ptr<engine::AudioSource> _audioSource1;
  std::shared_ptr<engine::AudioSource> _audioSource2;

  /// Sets the exposed mixer parameter `mixerGroup` from a linear 0..1 volume: -80 dB below 0, else
  /// min(volume, 1) x 80 - 80 dB.
  void ChangeVolume(float volume, std::string_view mixerGroup);
  static float ToDecibels(float volume);
  /// Puts the player's settings in force: mute turns the master volume to silence, the two volumes set their
  /// groups. Only a parameter whose level changes is set (and logged).
  void ApplySettings(const PlayerSettings& settings);

  /// Starts the two sources and sets the mixer to its first levels; then the player's settings, where they
  /// differ from those.
  void OnFirstFrame() override;

 private:
  std::shared_ptr<engine::AudioSource> Create(const AudioConfig& audioConfig);
  Config* _config = nullptr;
  engine::AudioMixer* _audioMixer = nullptr;
  std::map<std::string, float, std::less<>> _levels;  // the dB each parameter was last set to
};

}  // namespace game
