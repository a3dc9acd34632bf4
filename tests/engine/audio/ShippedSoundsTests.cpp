// The game's shipped sounds, read through the engine's own loader: format, length, level and the loop seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"

using engine::AudioClip;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(INKDERBY_ASSETS_DIR) / "sounds";

double Rms(const AudioClip& clip, std::int64_t from, std::int64_t frames) {
  double sum = 0;
  for (std::int64_t i = from; i < from + frames; ++i) sum += clip.Sample(i, 0) * clip.Sample(i, 0);
  return std::sqrt(sum / static_cast<double>(frames));
}

}  // namespace

TEST(ShippedSounds, AreSmallMixRateFilesOfTheRightLength) {
  struct Case {
    const char* file;
    double minSeconds, maxSeconds;
  };
  for (Case c : {Case{"music.wav", 8, 16}, Case{"start_jingle.wav", 1, 2}}) {
    SCOPED_TRACE(c.file);
    auto path = kSounds / c.file;
    EXPECT_LT(std::filesystem::file_size(path), 1'500'000u);
    AudioClip clip = AudioClip::LoadWav(path);
    EXPECT_EQ(clip.SampleRate(), engine::AudioEngine::SampleRate);  // played as is, never resampled
    EXPECT_GE(clip.Length(), c.minSeconds);
    EXPECT_LE(clip.Length(), c.maxSeconds);
    EXPECT_EQ(clip.Pcm16().size(), std::size_t(clip.FrameCount() * clip.Channels()))
        << "kept as the file's 16 bits, not as floats twice the size";
    float peak = 0;
    for (std::int64_t i = 0; i < clip.FrameCount(); ++i)
      for (int ch = 0; ch < clip.Channels(); ++ch) peak = std::max(peak, std::fabs(clip.Sample(i, ch)));
    EXPECT_GT(peak, 0.3f);   // clearly audible
    EXPECT_LT(peak, 0.99f);  // and never clipped
  }
}

TEST(ShippedSounds, TheMusicLoopsWithoutASeam) {
  // Across the loop point the wave must move no more than it does from one sample to the next anywhere inside
  // the tune, and neither end may be faded or silent.
  AudioClip music = AudioClip::LoadWav(kSounds / "music.wav");
  const std::int64_t n = music.FrameCount();
  float largestStep = 0;
  for (std::int64_t i = 1; i < n; ++i) {
    largestStep = std::max(largestStep, std::fabs(music.Sample(i, 0) - music.Sample(i - 1, 0)));
  }
  for (int c = 0; c < music.Channels(); ++c) {
    EXPECT_LE(std::fabs(music.Sample(0, c) - music.Sample(n - 1, c)), largestStep);
  }
  const std::int64_t window = music.SampleRate() / 20;
  double head = Rms(music, 0, window), tail = Rms(music, n - window, window);
  EXPECT_GT(head, 0.02);
  EXPECT_GT(tail, 0.02);
}

TEST(ShippedSounds, TheJingleStartsAndEndsInSilence) {
  // A one-shot that starts or stops on a non-zero sample clicks.
  AudioClip jingle = AudioClip::LoadWav(kSounds / "start_jingle.wav");
  const std::int64_t n = jingle.FrameCount();
  EXPECT_LT(std::fabs(jingle.Sample(0, 0)), 1e-3f);
  EXPECT_LT(std::fabs(jingle.Sample(n - 1, 0)), 1e-3f);
  EXPECT_LT(Rms(jingle, n - 480, 480), 1e-3);
}

TEST(ShippedSounds, EffectsAreSmallShortAudibleAndEndInSilence) {
  // The browser downloads every effect with the page; a hit that rang on would smear into the next one.
  for (const char* file : {"sphere_break.wav", "core_kill.wav", "wheel_lost.wav", "lava_burn.wav",
                           "destroyer_swallow.wav", "launch.wav", "button.wav", "win.wav", "lose.wav"}) {
    SCOPED_TRACE(file);
    auto path = kSounds / file;
    EXPECT_LE(std::filesystem::file_size(path), 24'000u);
    AudioClip clip = AudioClip::LoadWav(path);
    EXPECT_LE(clip.Length(), 0.8);
    float peak = 0;
    for (std::int64_t i = 0; i < clip.FrameCount(); ++i) peak = std::max(peak, std::fabs(clip.Sample(i, 0)));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.99f);
    EXPECT_LT(std::fabs(clip.Sample(clip.FrameCount() - 1, 0)), 1e-3f);
  }
}
