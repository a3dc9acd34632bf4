// A playing voice: one clip sent to one mixer group at a volume, once or looping.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {

class AudioClip;
class AudioMixerGroup;

/// One sound source. Made by `AudioEngine::CreateSource`; the caller holds the only owning pointer (the
/// engine keeps a weak one), so dropping the pointer silences the source and removes it from the mix. Every
/// setter and getter takes the audio lock and may be called from any thread while the device mixes.
/// Mono clips feed both output channels at full level, unless the source is panned.
class AudioSource {
 public:
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  /// Sets the clip to play (null for none) and rewinds. A clip at another rate than the mixer's is resampled
  /// here, once, before the lock is taken. Stops the source if it was playing.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  /// The clip as given to `SetClip` (not the resampled copy).
  std::shared_ptr<const AudioClip> Clip() const;

  /// Group the source feeds; null means the mixer's root. Throws `AudioError` for a group of another mixer.
  void SetOutputGroup(const AudioMixerGroup* group);
  /// The group the source feeds (never null); valid while the engine lives.
  const AudioMixerGroup* OutputGroup() const;

  /// The source's own linear volume, clamped to 0..1; throws `AudioError` for a value that is not a number.
  void SetVolume(float volume);
  float Volume() const;

  /// Balance between the output channels, -1 (left only) .. 1 (right only), clamped; 0, the default, leaves
  /// both at full level. Panning turns the far side down and never the near side up, so a panned sound is
  /// never louder than it was. Throws `AudioError` for a value that is not a number.
  void SetPan(float pan);
  float Pan() const;

  /// Looping sources wrap from the last frame to the first without a gap; others stop at the end.
  void SetLoop(bool loop);
  bool Loop() const;

  /// Whether the owner should start the source when it is created. Kept as data for the scene; the audio
  /// layer itself never acts on it.
  void SetPlayOnAwake(bool playOnAwake);
  bool PlayOnAwake() const;

  /// Starts from the beginning (restarts if already playing). Does nothing without a clip.
  void Play();
  /// Stops and rewinds to the beginning.
  void Stop();
  /// True from `Play` until `Stop`, or until a one-shot clip has played its last frame.
  bool IsPlaying() const;

  /// Playback position in frames of the mixer's rate (48 kHz), 0..clip length; 0 when stopped.
  std::int64_t TimeSamples() const;
  /// Playback position in seconds.
  double Time() const;
  /// Moves the playback position (clamped to the clip); the source keeps playing or stopped as it was.
  void SetTimeSamples(std::int64_t frame);

 private:
  friend class AudioEngine;
  AudioSource(std::shared_ptr<std::mutex> lock, const AudioMixerGroup* root);
  /// Adds this source's next `frames` frames into the stereo `bus`, advancing the position.
  /// Lock held by caller.
  void MixInto(float* bus, int frames);

  std::shared_ptr<std::mutex>
      lock_;           // the engine's audio lock; shared so that a source may outlive the engine
  const void* owner_;  // the mixer's identity, kept so checks never touch a mixer that may be gone
  const AudioMixerGroup* root_;
  const AudioMixerGroup* group_;
  std::shared_ptr<const AudioClip> clip_;      // as given
  std::shared_ptr<const AudioClip> playback_;  // at the mixer's rate
  float volume_ = 1.0f;
  float pan_ = 0.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
  std::int64_t position_ = 0;
};

}  // namespace engine
