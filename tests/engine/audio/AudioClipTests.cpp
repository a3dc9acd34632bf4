// WAV decoding (by SDL): every supported sample format, broken files, and resampling.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "tests/engine/audio/WavBuilder.h"
#include "tests/support/ScratchDir.h"

using engine::AudioClip;
using engine::AudioError;
using engine::test::WavBuilder;

namespace {

AudioClip Parse(const WavBuilder& b) {
  auto bytes = b.Bytes();
  // The name passed here is the one the broken-file cases expect back from AudioError::Source().
  return AudioClip::ParseWav(bytes, "test.wav");
}

// Encodes one sample the way a WAV writer would, rounding towards zero and saturating at full scale.
void WriteSample(WavBuilder& b, int tag, int bits, float v) {
  // Format code 3 is IEEE float: the value is stored as it is, which is why its tolerance can be
  // zero.
  if (tag == 3) {
    b.F32(v);
    return;
  }
  if (bits == 8) {
    // Silence sits at code 128, so -1 gives 0 and 0.5 gives 192. 0.999 comes to 255.87 and is
    // clamped to 255, which reads back as 127/128, still within 1/128 of the input.
    b.Le(static_cast<std::uint32_t>(std::clamp(128.0 + v * 128.0, 0.0, 255.0)), 1);
    return;
  }
  // For 16 bits the scale is 32768 and codes run from -32768 to 32767, so +1 has no code of its
  // own and saturates. Double matters at 32 bits: a float cannot hold 2147483647 and would round
  // it up out of range.
  double scale = std::ldexp(1.0, bits - 1);
  auto code = static_cast<std::int64_t>(std::clamp(v * scale, -scale, scale - 1));
  // The unsigned cast keeps the two's complement bits, and just the low bits / 8 bytes are
  // written: -0.5 at 16 bits is -16384, stored as 0xC000.
  b.Le(static_cast<std::uint32_t>(code), bits / 8);
}

struct FormatCase {
  const char* label;
  int tag, bits;
  // Largest error allowed per sample. Truncation loses less than one code step, so 8 and 16 bits
  // allow one step; a 24-bit step is about 1.2e-7, well below 1e-6.
  float tolerance;
};

}  // namespace

TEST(AudioClip, DecodesEverySupportedSampleFormat) {
  const FormatCase formats[] = {
      {"pcm8", 1, 8, 1.0f / 128}, {"pcm16", 1, 16, 1.0f / 32768}, {"pcm24", 1, 24, 1e-6f},
      {"pcm32", 1, 32, 1e-6f},    {"float32", 3, 32, 0.0f},
  };
  const float frames[][2] = {{0.0f, -1.0f}, {0.5f, 0.25f}, {-0.5f, 0.999f}};
  for (const FormatCase& f : formats) {
    SCOPED_TRACE(f.label);
    WavBuilder b;
    // The data size is 3 frames of 2 channels: 6 bytes at 8 bits, 24 at 32 bits. It must match
    // what the loop writes.
    b.Header().Fmt(f.tag, 2, 22050, f.bits).Chunk("data", 3 * 2 * f.bits / 8);
    for (const auto& frame : frames) {
      WriteSample(b, f.tag, f.bits, frame[0]);
      WriteSample(b, f.tag, f.bits, frame[1]);
    }
    AudioClip clip = Parse(b);
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.SampleRate(), 22050);
    ASSERT_EQ(clip.FrameCount(), 3);
    // Length is in seconds and counts frames, not samples; counting both channels would double it.
    EXPECT_NEAR(clip.Length(), 3.0 / 22050, 1e-12);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(clip.Sample(i, 0), frames[i][0], f.tolerance) << "frame " << i;
      EXPECT_NEAR(clip.Sample(i, 1), frames[i][1], f.tolerance) << "frame " << i;
    }
  }
}

TEST(AudioClip, ReadsTheExtremeCodesOfEachWidth) {
  // The lowest code is -1 exactly; 24-bit needs its sign extended by hand, 8-bit is unsigned around 128.
  WavBuilder b24;
  // As signed 24-bit numbers the three codes are -8388608, -1 and 8388607. Without sign extension
  // the second would read as a large positive value instead of the smallest negative step.
  b24.Header().Fmt(1, 1, 8000, 24).Chunk("data", 9).Le(0x800000, 3).Le(0xFFFFFF, 3).Le(0x7FFFFF, 3);
  AudioClip c24 = Parse(b24);
  EXPECT_FLOAT_EQ(c24.Sample(0, 0), -1.0f);
  EXPECT_FLOAT_EQ(c24.Sample(1, 0), -1.0f / 8388608);
  EXPECT_NEAR(c24.Sample(2, 0), 1.0f, 1e-6f);
  WavBuilder b8;
  b8.Header().Fmt(1, 1, 8000, 8).Chunk("data", 3).Le(0, 1).Le(128, 1).Le(255, 1).Raw(std::string(1, '\0'));
  AudioClip c8 = Parse(b8);
  ASSERT_EQ(c8.FrameCount(), 3);  // the pad byte after an odd data chunk is not a sample
  EXPECT_FLOAT_EQ(c8.Sample(0, 0), -1.0f);
  EXPECT_FLOAT_EQ(c8.Sample(1, 0), 0.0f);
  EXPECT_FLOAT_EQ(c8.Sample(2, 0), 127.0f / 128);
}

TEST(AudioClip, SkipsOtherChunksAndReadsTheExtensibleHeader) {
  WavBuilder b;
  b.Header().Chunk("LIST", 3).Raw("abc").Le(0, 1);  // odd-sized chunk, then its pad byte
  // Extensible header whose sub-format GUID says PCM (its first two bytes are the format code).
  b.Raw("fmt ").U32(40).U16(0xFFFE).U16(1).U32(48000).U32(96000).U16(2).U16(16);
  // The extension size of 22 covers valid bits (2), channel mask (4) and the GUID (16). With the
  // 16 basic bytes and the size field itself that makes the 40 declared for the chunk.
  b.U16(22).U16(16).U32(4).U16(1);
  for (int byte : {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71})
    b.Le(static_cast<std::uint32_t>(byte), 1);
  // 0x4000 is 16384, or 0.5 of 32768; 0xC000 read as signed is -16384, or -0.5.
  b.Chunk("data", 4).U16(0x4000).U16(0xC000);
  b.Chunk("cue ", 4).U32(0);  // chunks after the data are fine too
  AudioClip clip = Parse(b);
  EXPECT_EQ(clip.Channels(), 1);
  EXPECT_EQ(clip.SampleRate(), 48000);
  ASSERT_EQ(clip.FrameCount(), 2);
  EXPECT_FLOAT_EQ(clip.Sample(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(clip.Sample(1, 0), -0.5f);
}

TEST(AudioClip, BrokenFilesNameTheFileAndTheProblem) {
  struct Case {
    const char* label;
    WavBuilder wav;
    const char* expected;  // a piece of the message: SDL's words, or this layer's where it refuses more
  };
  // Each call returns a new builder, so chunks added for one case do not reach another.
  auto fmt16 = [] { return WavBuilder().Header().Fmt(1, 1, 8000, 16); };
  // Chunk writes the size it is told, whatever follows, which lets a case lie about it: "truncated
  // data" declares 100 bytes and supplies 2. "partial frame" supplies all 6 of its bytes, but a
  // stereo 16-bit frame takes 4, leaving half a frame. "bad block align" says 3 where two 16-bit
  // channels need 4.
  Case cases[] = {
      {"empty", WavBuilder(), "the file is empty"},
      {"not riff", WavBuilder().Raw("RIFX").U32(4).Raw("WAVE"), "not a Waveform file"},
      {"avi", WavBuilder().Raw("RIFF").U32(4).Raw("AVI "), "not WAVE"},
      {"no fmt", WavBuilder().Header().Chunk("data", 2).U16(0), "Missing fmt chunk"},
      {"no data", fmt16(), "Missing data chunk"},
      {"truncated data", fmt16().Chunk("data", 100).U16(0), "Could not read data of WAVE data chunk"},
      {"short fmt", WavBuilder().Header().Chunk("fmt ", 8).U32(0).U32(0), "Missing data chunk"},
      {"adpcm", WavBuilder().Header().Fmt(2, 1, 8000, 4).Chunk("data", 0), "Invalid block alignment"},
      {"six channels", WavBuilder().Header().Fmt(1, 6, 8000, 16).Chunk("data", 0), "6 channels"},
      {"no channels", WavBuilder().Header().Fmt(1, 0, 8000, 16).Chunk("data", 0),
       "Invalid number of channels"},
      {"rate zero", WavBuilder().Header().Fmt(1, 1, 0, 16).Chunk("data", 0), "Invalid sample rate"},
      {"rate 1 Hz", WavBuilder().Header().Fmt(1, 1, 1, 16).Chunk("data", 0),
       "sample rate 1 Hz is out of range"},
      {"12-bit", WavBuilder().Header().Fmt(1, 1, 8000, 12).Chunk("data", 0), "12-bit PCM"},
      {"64-bit float", WavBuilder().Header().Fmt(3, 1, 8000, 64).Chunk("data", 0),
       "64-bit IEEE floating-point"},
      {"bad block align",
       WavBuilder().Header().Raw("fmt ").U32(16).U16(1).U16(2).U32(8000).U32(32000).U16(3).U16(16).Chunk(
           "data", 0),
       "Unsupported block alignment"},
      {"partial frame", WavBuilder().Header().Fmt(1, 2, 8000, 16).Chunk("data", 6).U32(0).U16(0),
       "Truncated data chunk"},
      {"nan sample", WavBuilder().Header().Fmt(3, 1, 8000, 32).Chunk("data", 4).F32(NAN),
       "sample 0 is not a finite"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The catch is written out because both the source and the message are checked; ADD_FAILURE
    // reports a file that was wrongly accepted.
    try {
      Parse(c.wav);
      ADD_FAILURE() << "no error";
    } catch (const AudioError& e) {
      EXPECT_EQ(e.Source(), "test.wav");
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(AudioClip, LoadsFromDiskAndNamesMissingFiles) {
  ScratchDir dir;
  auto path = dir / "tone.wav";
  WavBuilder().Header().Fmt(1, 1, 44100, 16).Chunk("data", 4).U16(0x7FFF).U16(0x8000).Save(path);
  AudioClip clip = AudioClip::LoadWav(path);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u)
      << "a clip loads without starting SDL (headless runs, no device)";
  EXPECT_EQ(clip.Name(), path.string());
  EXPECT_EQ(clip.FrameCount(), 2);

  auto missing = dir / "missing.wav";
  try {
    AudioClip::LoadWav(missing);
    ADD_FAILURE() << "no error";
  } catch (const AudioError& e) {
    EXPECT_EQ(e.Source(), missing.string());
    EXPECT_NE(std::string(e.what()).find("cannot open"), std::string::npos);
  }
  try {
    // A folder does exist, so its message has to differ from the one for a missing file.
    AudioClip::LoadWav(dir.Path());
    ADD_FAILURE() << "no error";
  } catch (const AudioError& e) {
    EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
  }
}

TEST(AudioClip, RejectsInvalidSampleData) {
  EXPECT_THROW(AudioClip({0.0f, 0.0f, 0.0f}, 2, 48000), AudioError);  // half a frame
  EXPECT_THROW(AudioClip({0.0f}, 3, 48000), AudioError);
  EXPECT_THROW(AudioClip({0.0f}, 1, 0), AudioError);
  EXPECT_THROW(AudioClip({INFINITY}, 1, 48000), AudioError);
  EXPECT_NO_THROW(AudioClip({}, 1, 48000));  // an empty clip is valid and plays as nothing
}

TEST(AudioClip, ResamplesToTheSameToneAndKeepsTheLength) {
  // A 1 kHz tone at 44.1 kHz is the same tone at 48 kHz, sample for sample away from the two ends, and as
  // many seconds long (the frame count rounded down): a loop keeps its length.
  constexpr double Pi = 3.14159265358979323846;
  // frame / rate is the time in seconds, so the two rates can be compared at equal moments: frame
  // 441 at 44100 Hz and frame 480 at 48000 Hz are both 10 ms in.
  auto tone = [&](int rate, std::int64_t frame) {
    return 0.5 * std::sin(2 * Pi * 1000 * double(frame) / rate);
  };
  for (int frames : {441, 44100, 576000}) {
    SCOPED_TRACE(frames);
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
      samples[static_cast<std::size_t>(i)] = static_cast<float>(tone(44100, i));
    AudioClip up = AudioClip(samples, 1, 44100, "tone").Resampled(48000);
    EXPECT_EQ(up.SampleRate(), 48000);
    // 441 frames become 480, and 576000 become 626938 (626938.78 rounded down). The product is
    // about 27.6 billion, so the arithmetic has to be 64-bit.
    EXPECT_EQ(up.FrameCount(), std::int64_t(frames) * 48000 / 44100);
    double worst = 0;
    // Of the 480 frames in the shortest case, 64 to 415 are compared.
    for (std::int64_t i = 64; i < up.FrameCount() - 64; ++i)
      worst = std::max(worst, std::fabs(up.Sample(i, 0) - tone(48000, i)));
    // A shift of one frame at 48 kHz would change this tone by up to about 0.065, so the limit
    // also catches a result that is slightly early or late.
    EXPECT_LT(worst, 0.01);
  }
  // Stereo channels stay apart, 16-bit clips resample too, and an empty clip stays empty.
  AudioClip stereo = AudioClip::FromPcm16(std::vector<std::int16_t>(200, 0), 2, 24000);
  std::vector<float> apart;
  // Opposite constant values expose any mixing of the interleaved channels: averaging them would
  // give 0 on both sides.
  for (int i = 0; i < 100; ++i) apart.insert(apart.end(), {0.5f, -0.5f});
  AudioClip twice = AudioClip(apart, 2, 24000).Resampled(48000);
  ASSERT_EQ(twice.FrameCount(), 200);
  for (std::int64_t i = 32; i < 168; ++i) {
    EXPECT_NEAR(twice.Sample(i, 0), 0.5f, 0.01f) << i;
    EXPECT_NEAR(twice.Sample(i, 1), -0.5f, 0.01f) << i;
  }
  // 200 samples are 100 stereo frames, and doubling the rate makes 200 frames.
  EXPECT_EQ(stereo.Resampled(48000).FrameCount(), 200);
  EXPECT_EQ(AudioClip({}, 1, 44100).Resampled(48000).FrameCount(), 0);
  EXPECT_THROW(AudioClip({0.0f}, 1, 44100).Resampled(0), AudioError);
}
