// The headless device: frame counts on the host's clock, and measured levels of known signals.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"

using namespace engine;

namespace {

// 1200 Hz at 48 kHz is 40 frames a period: the 480-frame clip loops without a seam and 1/60 s holds 20
// periods.
std::shared_ptr<const AudioClip> Sine(float amplitude) {
  std::vector<float> s(480);
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = amplitude *
           static_cast<float>(std::sin(2.0 * std::numbers::pi * 1200.0 * static_cast<double>(i) / 48000));
  }
  return std::make_shared<const AudioClip>(std::move(s), 1, AudioEngine::SampleRate, "sine");
}

}  // namespace

TEST(SilentAudioDevice, PullsExactlyTheFramesOfTheTimeAdvanced) {
  struct Case {
    int fps;
    int frames;
    std::int64_t expected;
  };
  for (Case c : {Case{60, 60, 48000}, Case{144, 144, 48000}, Case{30, 45, 72000}, Case{7, 7, 48000},
                 Case{1000, 1, 48}}) {
    AudioEngine engine;
    SilentAudioDevice device(engine);
    device.Start();
    for (int i = 0; i < c.frames; ++i) device.Advance(1.0 / c.fps);
    EXPECT_EQ(device.FramesPulled(), c.expected) << c.fps << " fps";
    EXPECT_EQ(engine.FramesMixed(), c.expected) << c.fps << " fps";
  }
}

TEST(SilentAudioDevice, MixesNothingWhileStoppedOrForBadTime) {
  AudioEngine engine;
  SilentAudioDevice device(engine);
  EXPECT_FALSE(device.IsRunning());
  device.Advance(1.0);  // made stopped
  EXPECT_EQ(device.FramesPulled(), 0);
  device.Start();
  device.Advance(-1.0);
  device.Advance(NAN);
  EXPECT_EQ(device.FramesPulled(), 0);
  device.Advance(0.5);
  device.Stop();
  device.Advance(0.5);
  EXPECT_EQ(device.FramesPulled(), 24000);
  device.Start();  // time while stopped is not owed afterwards
  device.Advance(1.0 / 60);
  EXPECT_EQ(device.FramesPulled(), 24800);
  EXPECT_EQ(device.LastBlock().size(), 1600u);
}

TEST(SilentAudioDevice, MeasuresTheLevelOfASineThroughTheShippedMixer) {
  // The game's settings: music at -8 dB, effects at -16 dB, master at 0 dB.
  AudioEngine engine(AudioMixer::LoadFile(INKDERBY_ASSETS_DIR "/sounds/mixer.json"));
  ASSERT_TRUE(engine.Mixer().SetFloat("MasterVolume", 0));
  ASSERT_TRUE(engine.Mixer().SetFloat("MusicVolume", -8));
  ASSERT_TRUE(engine.Mixer().SetFloat("EffectVolume", -16));
  auto source = engine.CreateSource();
  source->SetClip(Sine(0.5f));
  source->SetLoop(true);
  source->SetOutputGroup(engine.Mixer().FindGroup("Effects"));
  source->Play();
  SilentAudioDevice device(engine);
  device.Start();
  device.Advance(1.0 / 60);  // 800 frames: a whole number of periods, so the RMS is exact

  const float gain = std::pow(10.0f, -16.0f / 20.0f);
  AudioLevels effects, music;
  ASSERT_TRUE(engine.GetGroupLevels("Effects", effects));
  ASSERT_TRUE(engine.GetGroupLevels("Music", music));
  EXPECT_NEAR(effects.rms, 0.5f * gain / std::numbers::sqrt2_v<float>, 1e-5f);
  EXPECT_NEAR(effects.peak, 0.5f * gain, 1e-5f);
  EXPECT_FLOAT_EQ(music.rms, 0.0f);
  EXPECT_NEAR(engine.LastLevels().rms, effects.rms, 1e-6f);

  ASSERT_TRUE(engine.Mixer().SetFloat("MasterVolume", -80));  // the bottom of the fader is silence
  device.Advance(1.0 / 60);
  EXPECT_FLOAT_EQ(engine.LastLevels().peak, 0.0f);
  for (float s : device.LastBlock()) ASSERT_EQ(s, 0.0f);
}
