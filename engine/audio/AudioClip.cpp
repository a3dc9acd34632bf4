// WAV decoding and resampling for AudioClip, both by SDL: SDL_LoadWAV_RW reads the file (every PCM width,
// float, the extensible header, and the compressed kinds SDL knows), SDL's converter turns samples into
// floats and changes their rate. Neither needs SDL_Init, so headless runs and tests load clips
// without an audio device.
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/audio/AudioError.h"

namespace engine {
namespace {

// Below 1 kHz nothing is audio any more, and the floor bounds how much resampling to 48
// kHz can inflate a clip.
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 384000;

std::string SdlError() {
  const char* e = SDL_GetError();
  return e && *e ? std::string(e) : std::string("not a WAV file SDL can read");
}

// Every frame of `bytes` (interleaved, in `format`) converted to floats at `toRate`, in one pass of SDL's
// converter. Not SDL_AudioStream: SDL 2.26's stream drops some 550 frames of any clip longer than a few
// thousand (48 kHz to 44.1 kHz: 576000 frames came out as 528687 of 529200), which would shorten every loop;
// the one-pass converter keeps the length (rounded down), and takes 9 ms for those 12 s of sound, once, when
// the clip is set.
std::vector<float> Convert(const void* bytes, std::size_t size, SDL_AudioFormat format, int channels,
                           int fromRate, int toRate, const std::string& name) {
  if (size == 0) return {};
  SDL_AudioCVT cvt;
  const auto ch = static_cast<Uint8>(channels);
  if (SDL_BuildAudioCVT(&cvt, format, ch, fromRate, AUDIO_F32SYS, ch, toRate) < 0) {
    throw AudioError(name, "cannot convert the samples: " + SdlError());
  }
  if (size > static_cast<std::size_t>(SDL_MAX_SINT32) / static_cast<std::size_t>(std::max(cvt.len_mult, 1))) {
    throw AudioError(name, "too long to convert (" + std::to_string(size) + " bytes)");
  }
  // The converter works in place, in a buffer len_mult times the input.
  std::vector<float> buffer((size * static_cast<std::size_t>(cvt.len_mult) + sizeof(float) - 1) /
                            sizeof(float));
  std::memcpy(buffer.data(), bytes, size);
  cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
  cvt.len = static_cast<int>(size);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
    throw AudioError(name, "cannot convert the samples: " + SdlError());
  buffer.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(float));
  return buffer;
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

AudioClip AudioClip::FromPcm16(std::vector<std::int16_t> samples, int channels, int sampleRate,
                               std::string name) {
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
  // A file that is cut short (a chunk claiming more bytes than there are, a data chunk that is not a whole
  // number of frames) is an error rather than decoded up to the cut; a wrong RIFF size (streams never
  // finalised) is still read.
  if (bytes.empty()) throw AudioError(name, "the file is empty");
  if (bytes.size() > static_cast<std::size_t>(SDL_MAX_SINT32))
    throw AudioError(name, "the file is too large");
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  SDL_ClearError();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw AudioError(name, SdlError());
  SDL_AudioSpec wav{};
  Uint8* raw = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &raw, &length)) throw AudioError(name, SdlError());
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> data(raw, &SDL_FreeWAV);
  if (wav.channels != 1 && wav.channels != 2) {
    throw AudioError(name, std::to_string(wav.channels) + " channels; only mono and stereo are supported");
  }
  if (wav.freq < MinSampleRate || wav.freq > MaxSampleRate) {
    throw AudioError(name, "sample rate " + std::to_string(wav.freq) + " Hz is out of range " +
                               std::to_string(MinSampleRate) + ".." + std::to_string(MaxSampleRate));
  }
  // 16-bit stays 16-bit, as the mixer keeps it; everything else (8, 24 and 32 bits, floats,
  // compressed) becomes floats.
  if (wav.format == AUDIO_S16SYS) {
    std::vector<std::int16_t> pcm(length / sizeof(std::int16_t));
    std::memcpy(pcm.data(), data.get(), pcm.size() * sizeof(std::int16_t));
    return FromPcm16(std::move(pcm), wav.channels, wav.freq, name);
  }
  std::vector<float> samples =
      Convert(data.get(), length, wav.format, wav.channels, wav.freq, wav.freq, name);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (!std::isfinite(samples[i])) {
      throw AudioError(name, "\"data\" sample " + std::to_string(i) + " is not a finite number");
    }
  }
  return AudioClip(std::move(samples), wav.channels, wav.freq, name);
}

AudioClip AudioClip::Resampled(int sampleRate) const {
  if (sampleRate == sampleRate_) return *this;
  if (sampleRate < MinSampleRate || sampleRate > MaxSampleRate) {
    throw AudioError(name_, "cannot resample to " + std::to_string(sampleRate) + " Hz");
  }
  std::vector<float> out = pcm16_.empty() ? Convert(floats_.data(), floats_.size() * sizeof(float),
                                                    AUDIO_F32SYS, channels_, sampleRate_, sampleRate, name_)
                                          : Convert(pcm16_.data(), pcm16_.size() * sizeof(std::int16_t),
                                                    AUDIO_S16SYS, channels_, sampleRate_, sampleRate, name_);
  return AudioClip(std::move(out), channels_, sampleRate, name_);
}

}  // namespace engine
