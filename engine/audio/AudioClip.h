// Decoded sound: float PCM samples with their channel count and rate, loaded from WAV files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// An immutable sound: interleaved float samples in -1..1, mono or stereo, at some sample rate. Clips are
/// shared between sources as `std::shared_ptr<const AudioClip>`; nothing changes one after it is built, so
/// the mixing thread may read it without a lock.
class AudioClip {
 public:
  /// Builds a clip from interleaved samples. Throws `AudioError` (naming `name`) if `channels` is not 1 or 2,
  /// the rate is outside 1000..384000 Hz, the sample count is not a whole number of frames, or a sample is
  /// not finite.
  AudioClip(std::vector<float> samples, int channels, int sampleRate, std::string name = "clip");

  /// Reads a RIFF/WAVE file: integer PCM of 8, 16, 24 or 32 bits, or 32-bit float, mono or stereo (plain or
  /// extensible format header). Throws `AudioError` naming the file and what is wrong with it.
  static AudioClip LoadWav(const std::filesystem::path& path);
  /// The same as `LoadWav` for a file already in memory; `sourceName` is what the errors call it.
  static AudioClip ParseWav(std::span<const std::byte> bytes, const std::string& sourceName);

  /// A copy at another sample rate, by linear interpolation (the clip's own copy if the rate already
  /// matches). Good enough for game effects at 44.1 -> 48 kHz; the shipped sounds are made at the mixer's
  /// rate anyway.
  AudioClip Resampled(int sampleRate) const;

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  /// Number of frames (one sample per channel each).
  std::int64_t FrameCount() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  /// Length in seconds.
  double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
  /// Interleaved samples, `FrameCount() * Channels()` of them.
  const std::vector<float>& Samples() const { return samples_; }
  /// One sample; `frame` must be below `FrameCount()` and `channel` below `Channels()`.
  float Sample(std::int64_t frame, int channel) const {
    return samples_[static_cast<std::size_t>(frame * channels_ + channel)];
  }

 private:
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
  std::string name_;
};

}  // namespace engine
