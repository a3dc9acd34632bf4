// Decoded sound: PCM samples with their channel count and rate, loaded from WAV files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// An immutable sound: interleaved samples in -1..1, mono or stereo, at some sample rate. 16-bit files stay
/// 16-bit in memory (half the size of floats, and no less exact); every other kind is kept as floats. Clips
/// are shared between sources as `std::shared_ptr<const AudioClip>`; nothing changes one after it is built,
/// so the mixing thread may read it without a lock.
class AudioClip {
 public:
  /// Builds a clip from interleaved samples. Throws `AudioError` (naming `name`) if `channels` is not 1 or 2,
  /// the rate is outside 1000..384000 Hz, the sample count is not a whole number of frames, or a
  /// sample is not finite.
  AudioClip(std::vector<float> samples, int channels, int sampleRate, std::string name = "clip");
  /// The same from 16-bit samples (each read as value / 32768).
  static AudioClip FromPcm16(std::vector<std::int16_t> samples, int channels, int sampleRate,
                             std::string name = "clip");

  /// Reads a WAV file with SDL_LoadWAV_RW (no SDL_Init needed): integer PCM of 8, 16, 24 or 32 bits, 32-bit
  /// float, and the compressed kinds SDL decodes, mono or stereo. Throws `AudioError` naming the file and
  /// what is wrong with it (SDL's words, or the channel count or rate this layer refuses).
  static AudioClip LoadWav(const std::filesystem::path& path);
  /// The same as `LoadWav` for a file already in memory; `sourceName` is what the errors call it.
  static AudioClip ParseWav(std::span<const std::byte> bytes, const std::string& sourceName);

  /// A copy at another sample rate, by SDL's converter (the clip's own copy if the rate already matches). The
  /// length in frames is the exact ratio rounded down; the result is kept as floats.
  AudioClip Resampled(int sampleRate) const;

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  /// Number of frames (one sample per channel each).
  std::int64_t FrameCount() const {
    return static_cast<std::int64_t>(floats_.size() + pcm16_.size()) / channels_;
  }
  /// Length in seconds.
  double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
  /// The interleaved samples, `FrameCount() * Channels()` of them, as kept: floats, or 16-bit values (the
  /// other span is empty).
  std::span<const float> Floats() const { return floats_; }
  std::span<const std::int16_t> Pcm16() const { return pcm16_; }
  /// One sample; `frame` must be below `FrameCount()` and `channel` below `Channels()`.
  float Sample(std::int64_t frame, int channel) const {
    auto i = static_cast<std::size_t>(frame * channels_ + channel);
    return pcm16_.empty() ? floats_[i] : static_cast<float>(pcm16_[i]) * Pcm16Scale;
  }
  static constexpr float Pcm16Scale = 1.0f / 32768;

 private:
  struct Empty {};
  AudioClip(Empty, int channels, int sampleRate, std::string name);
  void Check(std::size_t samples) const;

  std::vector<float> floats_;
  std::vector<std::int16_t> pcm16_;
  int channels_;
  int sampleRate_;
  std::string name_;
};

}  // namespace engine
