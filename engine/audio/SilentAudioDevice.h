// The headless output: mixes on the host's clock and throws the sound away, so levels can still be measured.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioEngine;

/// A device with no output for headless runs and tests. It has no thread: each `Advance` mixes, on the
/// calling thread, the frames that the accumulated time has reached (48000 per second, the fractions carried
/// over, so 60 frames of 1/60 s pull exactly 48000 frames). Time that passes while stopped is not mixed.
class SilentAudioDevice final : public AudioDevice {
 public:
  /// `engine` must outlive the device.
  explicit SilentAudioDevice(AudioEngine& engine);

  void Start() override;
  void Stop() override;
  bool IsRunning() const override { return running_; }
  /// Mixes the frames that `seconds` more of running time are due, in one block; negative or NaN time is
  /// ignored.
  void Advance(double seconds) override;
  std::string Name() const override { return "silent"; }

  /// Frames pulled from the engine since the device was made.
  std::int64_t FramesPulled() const { return pulled_; }
  /// The last block mixed, interleaved stereo (empty before the first).
  const std::vector<float>& LastBlock() const { return block_; }

 private:
  AudioEngine& engine_;
  bool running_ = false;
  double runningSeconds_ = 0.0;  // since Start, so the frame count has no rounding drift
  std::int64_t pulledSinceStart_ = 0;
  std::int64_t pulled_ = 0;
  std::vector<float> block_;
};

}  // namespace engine
