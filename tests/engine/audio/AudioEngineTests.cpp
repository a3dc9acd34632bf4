// Mixing: sources through group chains, one-shot and looping ends, meters, source lifetime.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Decibels.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> Constant(float value, int frames, int channels = 1) {
  return std::make_shared<const AudioClip>(
      std::vector<float>(static_cast<std::size_t>(frames * channels), value), channels,
      AudioEngine::SampleRate, "constant");
}

// Frame i holds (i + 1) / 1000 on every channel, so a mixed frame shows which clip frame it came from.
std::shared_ptr<const AudioClip> Ramp(int frames) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / 1000.0f;
  return std::make_shared<const AudioClip>(std::move(s), 1, AudioEngine::SampleRate, "ramp");
}

std::vector<float> MixBlock(AudioEngine& engine, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, -7.0f);
  engine.Mix(out.data(), frames);
  return out;
}

// Master -> Effects -> Engines, so chains of more than one group are exercised.
AudioMixer ThreeLevels() {
  AudioMixer mixer;
  const AudioMixerGroup& effects = mixer.AddGroup("Effects", mixer.Root());
  mixer.AddGroup("Engines", effects);
  mixer.AddGroup("Music", mixer.Root());
  return mixer;
}

}  // namespace

TEST(AudioEngine, GroupGainsMultiplyAlongTheChainAndAreMeteredPerGroup) {
  AudioEngine engine(ThreeLevels());
  AudioMixer& m = engine.Mixer();
  m.SetGroupVolume(m.Root(), -6.0206f);                // x0.5
  m.SetGroupVolume(*m.FindGroup("Effects"), -20);      // x0.1
  m.SetGroupVolume(*m.FindGroup("Engines"), 6.0206f);  // x2
  auto source = engine.CreateSource();
  source->SetClip(Constant(0.8f, 1000));
  source->SetVolume(0.5f);
  source->SetOutputGroup(m.FindGroup("Engines"));
  source->Play();

  auto out = MixBlock(engine, 256);
  const float expected = 0.8f * 0.5f * 2.0f * 0.1f * 0.5f;
  for (float s : out) ASSERT_NEAR(s, expected, 1e-6f);

  struct Meter {
    const char* group;
    float level;
  };
  for (Meter meter :
       {Meter{"Engines", 0.8f}, Meter{"Effects", 0.08f}, Meter{"Master", 0.04f}, Meter{"Music", 0}}) {
    AudioLevels levels;
    ASSERT_TRUE(engine.GetGroupLevels(meter.group, levels)) << meter.group;
    EXPECT_NEAR(levels.peak, meter.level, 1e-6f) << meter.group;
    EXPECT_NEAR(levels.rms, meter.level, 1e-6f) << meter.group;  // a constant signal: RMS equals peak
  }
  AudioLevels unknown;
  EXPECT_FALSE(engine.GetGroupLevels("Voices", unknown));
}

TEST(AudioEngine, SourcesInDifferentGroupsSumAndMutingOneGroupRemovesOnlyItsSources) {
  AudioEngine engine(ThreeLevels());
  auto music = engine.CreateSource();
  music->SetClip(Constant(0.25f, 5000));
  music->SetOutputGroup(engine.Mixer().FindGroup("Music"));
  auto effect = engine.CreateSource();
  effect->SetClip(Constant(0.125f, 5000));
  effect->SetOutputGroup(engine.Mixer().FindGroup("Effects"));
  music->Play();
  effect->Play();
  EXPECT_NEAR(MixBlock(engine, 64)[10], 0.375f, 1e-6f);
  engine.Mixer().SetGroupVolume(*engine.Mixer().FindGroup("Music"), SilenceDb);
  EXPECT_NEAR(MixBlock(engine, 64)[10], 0.125f, 1e-6f);
  EXPECT_EQ(engine.PlayingSourceCount(), 2);  // muted is not stopped: the music keeps its place
  EXPECT_EQ(music->TimeSamples(), 128);
}

TEST(AudioEngine, OneShotStopsAtItsEndWhileLoopingWrapsWithoutAGap) {
  AudioEngine engine;
  auto oneShot = engine.CreateSource();
  oneShot->SetClip(Ramp(100));
  oneShot->Play();
  auto first = MixBlock(engine, 64);
  EXPECT_TRUE(oneShot->IsPlaying());
  EXPECT_EQ(oneShot->TimeSamples(), 64);
  auto second = MixBlock(engine, 64);
  EXPECT_FLOAT_EQ(second[2 * 35], 0.1f);  // clip frame 99, the last
  EXPECT_FLOAT_EQ(second[2 * 36], 0.0f);  // silence after the end, not a repeat
  EXPECT_FALSE(oneShot->IsPlaying());
  EXPECT_EQ(oneShot->TimeSamples(), 0);  // rewound, ready to play again
  oneShot->Stop();

  auto looping = engine.CreateSource();
  looping->SetClip(Ramp(100));
  looping->SetLoop(true);
  looping->Play();
  auto out = MixBlock(engine, 250);
  for (int i = 0; i < 250; ++i) {
    ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(2 * i)], static_cast<float>(i % 100 + 1) / 1000.0f) << i;
  }
  EXPECT_TRUE(looping->IsPlaying());
  EXPECT_EQ(looping->TimeSamples(), 50);
}

// Silent groups are skipped; a group that falls silent must not keep any of its last samples, whatever the
// sizes of the blocks before and after.
TEST(AudioEngine, AGroupFallenSilentReadsZeroAndSendsNothingThroughAnyBlockSize) {
  AudioEngine engine(ThreeLevels());
  auto source = engine.CreateSource();
  source->SetClip(Constant(0.5f, 100000));
  source->SetOutputGroup(engine.Mixer().FindGroup("Engines"));
  source->Play();
  ASSERT_NEAR(MixBlock(engine, 512)[1000], 0.5f, 1e-6f);
  source->Stop();
  for (int frames : {64, 512, 1024}) {
    SCOPED_TRACE(frames);
    for (float s : MixBlock(engine, frames)) ASSERT_EQ(s, 0.0f);
    for (const char* group : {"Engines", "Effects", "Master"}) {
      AudioLevels levels;
      ASSERT_TRUE(engine.GetGroupLevels(group, levels));
      EXPECT_EQ(levels.peak, 0.0f) << group;
      EXPECT_EQ(levels.rms, 0.0f) << group;
    }
  }
  source->Play();  // and sounds again as before
  for (float s : MixBlock(engine, 1024)) ASSERT_NEAR(s, 0.5f, 1e-6f);
}

TEST(AudioEngine, OneShotEndingOnTheLastFrameOfABlockIsOverAtOnce) {
  AudioEngine engine;
  auto source = engine.CreateSource();
  source->SetClip(Ramp(64));
  source->Play();
  MixBlock(engine, 64);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(engine.PlayingSourceCount(), 0);
}

TEST(AudioEngine, StereoKeepsItsChannelsAndMonoFeedsBoth) {
  AudioEngine engine;
  auto stereo = engine.CreateSource();
  stereo->SetClip(std::make_shared<const AudioClip>(std::vector<float>{0.5f, -0.25f, 0.5f, -0.25f}, 2,
                                                    AudioEngine::SampleRate));
  auto mono = engine.CreateSource();
  mono->SetClip(Constant(0.125f, 2));
  stereo->Play();
  mono->Play();
  auto out = MixBlock(engine, 2);
  EXPECT_FLOAT_EQ(out[0], 0.625f);
  EXPECT_FLOAT_EQ(out[1], -0.125f);
  EXPECT_FLOAT_EQ(out[2], 0.625f);
  EXPECT_FLOAT_EQ(out[3], -0.125f);
}

TEST(AudioEngine, APanTurnsTheFarSideDownAndNeverTheNearSideUp) {
  struct Case {
    float pan, left, right;
  };
  for (Case c : {Case{0, 0.5f, 0.5f}, Case{1, 0, 0.5f}, Case{-0.5f, 0.5f, 0.25f}, Case{3, 0, 0.5f}}) {
    SCOPED_TRACE(c.pan);
    AudioEngine engine;
    auto mono = engine.CreateSource();
    mono->SetClip(Constant(0.5f, 2));
    mono->SetPan(c.pan);
    auto stereo = engine.CreateSource();  // a stereo clip is balanced the same way, channel by channel
    stereo->SetClip(std::make_shared<const AudioClip>(std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}, 2,
                                                      AudioEngine::SampleRate));
    stereo->SetPan(c.pan);
    mono->Play();
    auto out = MixBlock(engine, 2);
    EXPECT_FLOAT_EQ(out[0], c.left);
    EXPECT_FLOAT_EQ(out[1], c.right);
    mono->Stop();
    stereo->Play();
    out = MixBlock(engine, 2);
    EXPECT_FLOAT_EQ(out[0], c.left / 2);
    EXPECT_FLOAT_EQ(out[1], c.right / 2);
  }
  AudioEngine engine;
  EXPECT_THROW(engine.CreateSource()->SetPan(NAN), AudioError);
}

TEST(AudioEngine, PlayStopAndClipChangesControlPlayback) {
  AudioEngine engine;
  auto source = engine.CreateSource();
  source->Play();  // no clip yet: nothing to play
  EXPECT_FALSE(source->IsPlaying());
  source->SetClip(Ramp(1000));
  source->Play();
  MixBlock(engine, 300);
  EXPECT_NEAR(source->Time(), 300.0 / 48000, 1e-12);
  source->Play();  // restarts from the top
  EXPECT_EQ(source->TimeSamples(), 0);
  EXPECT_FLOAT_EQ(MixBlock(engine, 1)[0], 0.001f);
  source->SetTimeSamples(998);
  EXPECT_FLOAT_EQ(MixBlock(engine, 1)[0], 0.999f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->TimeSamples(), 0);
  EXPECT_FLOAT_EQ(MixBlock(engine, 1)[0], 0.0f);
  source->Play();
  source->SetClip(Ramp(10));  // a new clip stops the old one
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioEngine, SourceSettingsAreClampedOrRefused) {
  AudioEngine engine;
  AudioEngine other;
  auto source = engine.CreateSource();
  EXPECT_EQ(source->OutputGroup(), &engine.Mixer().Root());
  source->SetVolume(3);
  EXPECT_FLOAT_EQ(source->Volume(), 1);
  source->SetVolume(-1);
  EXPECT_FLOAT_EQ(source->Volume(), 0);
  EXPECT_THROW(source->SetVolume(NAN), AudioError);
  EXPECT_THROW(source->SetOutputGroup(&other.Mixer().Root()), AudioError);
  source->SetPlayOnAwake(false);  // kept for the scene data only
  EXPECT_FALSE(source->PlayOnAwake());
}

TEST(AudioEngine, ClipsAtOtherRatesAreResampledToTheMixRate) {
  AudioEngine engine;
  auto source = engine.CreateSource();
  auto clip = std::make_shared<const AudioClip>(std::vector<float>(100, 0.5f), 1, 24000, "half rate");
  source->SetClip(clip);
  EXPECT_EQ(source->Clip(), clip);  // callers see their own clip
  source->Play();
  MixBlock(engine, 150);
  EXPECT_TRUE(source->IsPlaying());  // 100 frames at 24 kHz last 200 frames at 48 kHz
  MixBlock(engine, 50);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioEngine, DroppingTheLastPointerSilencesTheSource) {
  AudioEngine engine;
  auto source = engine.CreateSource();
  source->SetClip(Constant(0.5f, 1000));
  source->SetLoop(true);
  source->Play();
  EXPECT_FLOAT_EQ(MixBlock(engine, 4)[0], 0.5f);
  source.reset();
  EXPECT_FLOAT_EQ(MixBlock(engine, 4)[0], 0.0f);
  EXPECT_EQ(engine.PlayingSourceCount(), 0);
}

TEST(AudioEngine, OutputIsClippedButTheMeterShowsTheTrueLevel) {
  AudioEngine engine;
  std::vector<std::shared_ptr<AudioSource>> sources;
  for (float v : {0.8f, 0.8f}) {
    sources.push_back(engine.CreateSource());
    sources.back()->SetClip(Constant(v, 100));
    sources.back()->Play();
  }
  auto out = MixBlock(engine, 16);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_NEAR(engine.LastLevels().peak, 1.6f, 1e-6f);
  EXPECT_EQ(engine.FramesMixed(), 16);
  MixBlock(engine, 0);  // nothing mixed, nothing counted
  EXPECT_EQ(engine.FramesMixed(), 16);
}

TEST(AudioEngine, MixingOnAnotherThreadWhileTheMainThreadChangesThings) {
  // The device thread mixes while the main thread creates, plays, re-routes and drops sources and moves
  // faders: it must neither deadlock nor touch a freed source (the sanitizer build checks the latter).
  AudioEngine engine(ThreeLevels());
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> out(512);
    while (!done) {
      engine.Mix(out.data(), 256);
      std::this_thread::yield();  // a real device sleeps between blocks; without this the lock is rarely free
    }
  });
  auto clip = Constant(0.1f, 300);
  for (int i = 0; i < 500; ++i) {
    auto source = engine.CreateSource();
    source->SetClip(clip);
    source->SetOutputGroup(engine.Mixer().FindGroup(i % 2 ? "Engines" : "Music"));
    source->SetLoop(i % 3 == 0);
    source->Play();
    engine.Mixer().SetGroupVolume(*engine.Mixer().FindGroup("Effects"), static_cast<float>(-(i % 80)));
    if (i % 5 == 0) source->Stop();
    (void)source->IsPlaying();
  }
  while (engine.FramesMixed() == 0) std::this_thread::yield();
  done = true;
  device.join();
  EXPECT_GT(engine.FramesMixed(), 0);
  EXPECT_EQ(engine.PlayingSourceCount(), 0);
}

TEST(AudioEngine, ASourceMayOutliveItsEngine) {
  // A component destroyed after the audio system at shutdown still holds its source; using it must be safe.
  std::shared_ptr<AudioSource> source;
  {
    AudioEngine engine;
    source = engine.CreateSource();
    source->SetClip(Constant(0.5f, 10));
  }
  source->Play();
  source->SetVolume(0.5f);
  source->SetOutputGroup(nullptr);
  AudioEngine other;
  EXPECT_THROW(source->SetOutputGroup(&other.Mixer().Root()), AudioError);
  EXPECT_TRUE(source->IsPlaying());  // never mixed again, so it never ends
}
