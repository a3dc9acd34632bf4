// The audio graph: owns the mixer, knows the live sources, and mixes them into 48 kHz stereo float blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/audio/AudioLevels.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSource;

/// Owns the mixer and mixes every playing source through its group chain. One lock (shared with the mixer and
/// the sources) guards the whole graph: `Mix` runs on the device's thread, everything else on the main
/// thread. A device (`SilentAudioDevice`, `SdlAudioDevice`) keeps a reference to the engine and must be
/// destroyed first.
class AudioEngine {
 public:
  /// The mixing format, fixed: every clip is brought to this rate, every device is opened with it.
  static constexpr int SampleRate = 48000;
  static constexpr int Channels = 2;

  /// Takes over `mixer`; its groups keep their addresses.
  explicit AudioEngine(AudioMixer mixer = AudioMixer());
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  AudioMixer& Mixer() { return mixer_; }
  const AudioMixer& Mixer() const { return mixer_; }

  /// Makes a stopped source feeding the root group. The caller owns it; the engine only watches it and
  /// forgets it once the caller lets go. A source may outlive the engine but is then never mixed again.
  std::shared_ptr<AudioSource> CreateSource();

  /// Writes `frames` frames of interleaved stereo into `out` (2 * frames floats): each playing source is
  /// added into its group at its own volume, then each group, children before parents, is scaled by its
  /// volume, metered and added into its parent. The root's sum is clipped to -1..1 and written out. Safe to
  /// call from the device thread while the main thread changes sources and volumes. `frames` <= 0 writes
  /// nothing.
  void Mix(float* out, int frames);

  /// Meter of the last mixed block at the output (the root group, before clipping).
  AudioLevels LastLevels() const;
  /// Meter of the named group's output over the last mixed block; false for an unknown group.
  bool GetGroupLevels(std::string_view group, AudioLevels& levels) const;
  /// Frames mixed since the engine was made.
  std::int64_t FramesMixed() const;
  /// Sources that are still owned by someone and playing.
  int PlayingSourceCount() const;

 private:
  AudioMixer mixer_;
  std::shared_ptr<std::mutex> lock_;
  std::vector<std::weak_ptr<AudioSource>> sources_;
  std::vector<std::vector<float>> buses_;  // one stereo buffer per group, kept to avoid allocating per block
  std::vector<char> busHeld_;  // the bus may hold samples other than zero, so the next block must clear it
  std::int64_t framesMixed_ = 0;
};

}  // namespace engine
