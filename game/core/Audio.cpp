/*
 * Creates and plays the two configured sounds on the first frame and keeps the mixer's levels in
 * step with the player's settings. Every level change goes through ChangeVolume, which records the
 * decibels in _levels, and ApplySettings compares against that record to skip levels already in
 * force. Without an audio engine there are no sources and no mixer, yet levels are still recorded
 * and logged.
 */
#include "game/core/Audio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/core/Config.h"
#include "game/core/Platform.h"
#include "game/core/PlayerSettings.h"
#include "game/core/ServiceLocator.h"

namespace game {

// The scale is a straight line in decibels: 0 gives -80, 0.5 gives -40, 0.9 gives -8, and 1 or
// more gives 0.
float Audio::ToDecibels(float volume) { return volume < 0 ? -80.0f : std::min(volume, 1.0f) * 80.0f - 80.0f; }

void Audio::ChangeVolume(float volume, std::string_view mixerGroup) {
  float db = ToDecibels(volume);
  _levels[std::string(mixerGroup)] = db;
  if (_audioMixer) _audioMixer->SetFloat(mixerGroup, db);
  scene().log().Emit("audio", {{"parameter", mixerGroup}, {"db", db}});
}

// Returns null without an audio engine, so callers test the result. With no clip named, or no
// template library to resolve its path, the source is returned without a clip.
std::shared_ptr<engine::AudioSource> Audio::Create(const AudioConfig& audioConfig) {
  engine::AudioEngine* audio = Platform::Current().audio;
  if (!audio) return nullptr;
  auto source = audio->CreateSource();
  source->SetOutputGroup(audio->Mixer().FindGroup(audioConfig.AudioMixerGroup));
  if (!audioConfig.AudioClip.empty() && scene().templates()) {
    std::string path = scene().templates()->FullPath(audioConfig.AudioClip.path);
    source->SetClip(std::make_shared<const engine::AudioClip>(engine::AudioClip::LoadWav(path)));
  }
  source->SetLoop(audioConfig.Loop);
  source->SetVolume(audioConfig.Volume);
  source->SetPlayOnAwake(false);
  return source;
}

void Audio::OnFirstFrame() {
  // The configuration is the one instance the wiring loaded; the scene file cannot point at it directly.
  _config = ServiceLocator::Config();
  engine::AudioEngine* audio = Platform::Current().audio;
  _audioMixer = audio ? &audio->Mixer() : nullptr;
  _audioSource1 = Create(_config->AudioAssets.Audio1);
  _audioSource2 = Create(_config->AudioAssets.Audio2);
  if (_audioSource1) _audioSource1->Play();
  if (_audioSource2) _audioSource2->Play();
  // These levels go in before the settings, so _levels already has all three entries and a stored
  // music volume of 0.9 causes no second change.
  ChangeVolume(1.0f, MasterVolume);
  ChangeVolume(0.9f, MusicVolume);
  ChangeVolume(0.8f, EffectVolume);
  if (const SettingsStore* settings = Platform::Current().settings) ApplySettings(settings->Current());
}

void Audio::ApplySettings(const PlayerSettings& settings) {
  const std::pair<float, std::string_view> levels[] = {{settings.Muted ? 0.0f : 1.0f, MasterVolume},
                                                       {settings.MusicVolume, MusicVolume},
                                                       {settings.EffectVolume, EffectVolume}};
  for (auto [volume, parameter] : levels) {
    auto it = _levels.find(parameter);
    // Exact comparison works because both sides come from ToDecibels, so equal volumes give equal
    // results.
    if (it == _levels.end() || it->second != ToDecibels(volume)) ChangeVolume(volume, parameter);
  }
}

}  // namespace game
