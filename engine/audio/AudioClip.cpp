// WAV decoding and resampling for AudioClip.
//
// The WAV reader is written by hand rather than taken from SDL_LoadWAV: clips are loaded by headless runs and
// tests that never start SDL, and SDL's loader would drag SDL (and its audio subsystem) into every user of
// this layer. The format is small: a RIFF list of chunks, one "fmt " and one "data" that we need, the rest
// skipped.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/audio/AudioError.h"

namespace engine {
namespace {

// Below 1 kHz nothing is audio any more, and the floor bounds how much resampling to 48 kHz can inflate a
// clip.
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 384000;
constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

std::uint16_t ReadU16(const std::byte* p) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) | std::to_integer<unsigned>(p[1]) << 8);
}

std::uint32_t ReadU32(const std::byte* p) {
  return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
         std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

std::string ChunkId(const std::byte* p) {
  std::string id(4, ' ');
  for (int i = 0; i < 4; ++i) {
    unsigned char c = std::to_integer<unsigned char>(p[i]);
    id[static_cast<std::size_t>(i)] = (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  }
  return id;
}

struct WavFormat {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

WavFormat ParseFormat(std::span<const std::byte> chunk, const std::string& name) {
  if (chunk.size() < 16) {
    throw AudioError(name, "\"fmt \" chunk is " + std::to_string(chunk.size()) + " bytes, needs at least 16");
  }
  WavFormat f;
  f.tag = ReadU16(&chunk[0]);
  f.channels = ReadU16(&chunk[2]);
  std::uint32_t rate = ReadU32(&chunk[4]);
  f.blockAlign = ReadU16(&chunk[12]);
  f.bits = ReadU16(&chunk[14]);
  if (f.tag == FormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID at offset 24.
    if (chunk.size() < 40) {
      throw AudioError(
          name, "extensible \"fmt \" chunk is " + std::to_string(chunk.size()) + " bytes, needs at least 40");
    }
    f.tag = ReadU16(&chunk[24]);
  }
  if (f.tag != FormatPcm && f.tag != FormatFloat) {
    throw AudioError(name, "format code " + std::to_string(f.tag) + " is not supported (only PCM and float)");
  }
  if (f.channels != 1 && f.channels != 2) {
    throw AudioError(name, std::to_string(f.channels) + " channels; only mono and stereo are supported");
  }
  if (rate < MinSampleRate || rate > MaxSampleRate) {
    throw AudioError(name, "sample rate " + std::to_string(rate) + " Hz is out of range " +
                               std::to_string(MinSampleRate) + ".." + std::to_string(MaxSampleRate));
  }
  f.sampleRate = static_cast<int>(rate);
  bool bitsOk =
      f.tag == FormatFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) {
    throw AudioError(name, std::to_string(f.bits) + "-bit " + (f.tag == FormatFloat ? "float" : "PCM") +
                               " samples are not supported");
  }
  if (f.blockAlign != f.channels * f.bits / 8) {
    throw AudioError(name, "block align " + std::to_string(f.blockAlign) + " does not match " +
                               std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                               " bits");
  }
  return f;
}

float DecodeSample(const std::byte* p, const WavFormat& f) {
  switch (f.bits) {
    case 8:  // 8-bit WAV is unsigned with 128 as silence.
      return (static_cast<float>(std::to_integer<int>(p[0])) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) * AudioClip::Pcm16Scale;
    case 24: {
      std::uint32_t u = std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
                        std::to_integer<std::uint32_t>(p[2]) << 16;
      std::int32_t s = static_cast<std::int32_t>(u << 8) >> 8;  // sign-extend from bit 23
      return static_cast<float>(s) / 8388608.0f;
    }
    default: {
      std::uint32_t u = ReadU32(p);
      if (f.tag == FormatFloat) {
        float v;
        std::memcpy(&v, &u, sizeof v);
        return v;
      }
      return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u)) / 2147483648.0);
    }
  }
}

}  // namespace

AudioClip::AudioClip(std::vector<float> samples, int channels, int sampleRate, std::string name)
    : floats_(std::move(samples)), channels_(channels), sampleRate_(sampleRate), name_(std::move(name)) {
  Check(floats_.size());
  for (std::size_t i = 0; i < floats_.size(); ++i) {
    if (!std::isfinite(floats_[i])) {
      throw AudioError(name_, "sample " + std::to_string(i) + " is not a finite number");
    }
  }
}

AudioClip::AudioClip(Empty, int channels, int sampleRate, std::string name)
    : channels_(channels), sampleRate_(sampleRate), name_(std::move(name)) {}

AudioClip AudioClip::FromPcm16(std::vector<std::int16_t> samples, int channels, int sampleRate, std::string name) {
  AudioClip clip(Empty{}, channels, sampleRate, std::move(name));
  clip.Check(samples.size());
  clip.pcm16_ = std::move(samples);
  return clip;
}

void AudioClip::Check(std::size_t samples) const {
  if (channels_ != 1 && channels_ != 2) {
    throw AudioError(name_, std::to_string(channels_) + " channels; only mono and stereo are supported");
  }
  if (sampleRate_ < MinSampleRate || sampleRate_ > MaxSampleRate) {
    throw AudioError(name_, "sample rate " + std::to_string(sampleRate_) + " Hz is out of range " +
                                std::to_string(MinSampleRate) + ".." + std::to_string(MaxSampleRate));
  }
  if (samples % static_cast<std::size_t>(channels_) != 0) {
    throw AudioError(name_, std::to_string(samples) + " samples is not a whole number of " +
                                std::to_string(channels_) + "-channel frames");
  }
}

AudioClip AudioClip::LoadWav(const std::filesystem::path& path) {
  std::string name = path.string();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw AudioError(name, "is a folder, not a WAV file");
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw AudioError(name, "cannot open the file");
  std::vector<char> raw(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(raw.data(), static_cast<std::streamsize>(raw.size()))) throw AudioError(name, "read error");
  return ParseWav(std::as_bytes(std::span<const char>(raw)), name);
}

AudioClip AudioClip::ParseWav(std::span<const std::byte> bytes, const std::string& name) {
  if (bytes.size() < 12) {
    throw AudioError(name, "file is " + std::to_string(bytes.size()) + " bytes, too short for a WAV header");
  }
  if (ChunkId(&bytes[0]) != "RIFF")
    throw AudioError(name, "not a RIFF file (starts with \"" + ChunkId(&bytes[0]) + "\")");
  if (ChunkId(&bytes[8]) != "WAVE")
    throw AudioError(name, "RIFF form is \"" + ChunkId(&bytes[8]) + "\", not \"WAVE\"");

  // Some writers leave a wrong RIFF size (streams that were never finalised); the chunk sizes are what we
  // trust, each checked against the bytes that are really there.
  std::optional<WavFormat> format;
  std::optional<std::span<const std::byte>> data;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    std::string id = ChunkId(&bytes[pos]);
    std::uint32_t size = ReadU32(&bytes[pos + 4]);
    std::size_t start = pos + 8;
    if (size > bytes.size() - start) {
      throw AudioError(name, "\"" + id + "\" chunk at byte " + std::to_string(pos) + " claims " +
                                 std::to_string(size) + " bytes but only " +
                                 std::to_string(bytes.size() - start) + " remain (truncated file?)");
    }
    auto body = bytes.subspan(start, size);
    if (id == "fmt ") {
      if (format) throw AudioError(name, "more than one \"fmt \" chunk");
      format = ParseFormat(body, name);
    } else if (id == "data") {
      if (data) throw AudioError(name, "more than one \"data\" chunk");
      data = body;
    }
    pos = start + size + (size & 1u);  // chunks are padded to an even length
  }
  if (!format) throw AudioError(name, "no \"fmt \" chunk");
  if (!data) throw AudioError(name, "no \"data\" chunk");
  if (data->size() % static_cast<std::size_t>(format->blockAlign) != 0) {
    throw AudioError(name, "\"data\" chunk of " + std::to_string(data->size()) +
                               " bytes is not a whole number of " + std::to_string(format->blockAlign) +
                               "-byte frames");
  }

  std::size_t bytesPerSample = static_cast<std::size_t>(format->bits / 8);
  if (format->bits == 16) {
    std::vector<std::int16_t> pcm(data->size() / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>(ReadU16(&(*data)[i * 2]));
    return FromPcm16(std::move(pcm), format->channels, format->sampleRate, name);
  }
  std::vector<float> samples(data->size() / bytesPerSample);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = DecodeSample(&(*data)[i * bytesPerSample], *format);
    if (!std::isfinite(samples[i])) {
      throw AudioError(name, "\"data\" sample " + std::to_string(i) + " is not a finite number");
    }
  }
  return AudioClip(std::move(samples), format->channels, format->sampleRate, name);
}

AudioClip AudioClip::Resampled(int sampleRate) const {
  if (sampleRate == sampleRate_) return *this;
  if (sampleRate < MinSampleRate || sampleRate > MaxSampleRate) {
    throw AudioError(name_, "cannot resample to " + std::to_string(sampleRate) + " Hz");
  }
  std::int64_t inFrames = FrameCount();
  std::int64_t outFrames = (inFrames * sampleRate + sampleRate_ / 2) / sampleRate_;
  std::vector<float> out(static_cast<std::size_t>(outFrames * channels_));
  double step = static_cast<double>(sampleRate_) / sampleRate;
  for (std::int64_t i = 0; i < outFrames; ++i) {
    double src = static_cast<double>(i) * step;
    std::int64_t a = static_cast<std::int64_t>(src);
    if (a >= inFrames) a = inFrames - 1;
    std::int64_t b = a + 1 < inFrames ? a + 1 : a;  // hold the last frame instead of reading past the end
    float t = static_cast<float>(src - static_cast<double>(a));
    for (int c = 0; c < channels_; ++c) {
      float sa = Sample(a, c), sb = Sample(b, c);
      out[static_cast<std::size_t>(i * channels_ + c)] = sa + (sb - sa) * t;
    }
  }
  return AudioClip(std::move(out), channels_, sampleRate, name_);
}

}  // namespace engine
