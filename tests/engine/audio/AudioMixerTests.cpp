// Mixer groups, decibel mapping, exposed parameters and the JSON description.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioError.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "tests/support/ScratchDir.h"

using engine::AudioError;
using engine::AudioMixer;
using engine::AudioMixerGroup;
using nlohmann::json;

namespace {

// Shaped like the game's mixer (Master with Music and Effects under it, three exposed volumes), with one
// volume off 0 dB so that loading it is seen.
const json kGameMixer = json::parse(R"({
  "groups": [
    {"name": "Master"},
    {"name": "Music", "parent": "Master"},
    {"name": "Effects", "parent": "Master", "volume": -6}
  ],
  "exposed": {"MasterVolume": "Master", "MusicVolume": "Music", "EffectVolume": "Effects"}
})");

}  // namespace

// Gain is 10^(dB/20), so -20 dB gives 0.1 and 20 dB gives 10. The cases straddle the cut-off:
// -79.9 dB still follows the curve to about 1.01e-4, while -80 and -120 dB must give zero instead
// of the 1e-4 and 1e-6 that the formula yields.
TEST(AudioDecibels, MapsToLinearGain) {
  struct Case {
    float db, gain;
  };
  for (Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{-40, 0.01f}, Case{20, 10},
                 Case{-79.9f, 1.0116e-4f}, Case{-80, 0}, Case{-120, 0}}) {
    // The tolerance is 0.1 % of the expected gain plus a tiny floor. For an expected 0 just 1e-9
    // is left, so a result of 1e-4 at -80 dB would fail.
    EXPECT_NEAR(engine::DbToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db << " dB";
  }
  EXPECT_FLOAT_EQ(engine::DbToGain(-80), 0.0f);  // -80 dB is silence, not a whisper
  EXPECT_FLOAT_EQ(engine::GainToDb(0.0f), engine::SilenceDb);
  EXPECT_NEAR(engine::GainToDb(0.5f), -6.0206f, 1e-3f);
  EXPECT_NEAR(engine::GainToDb(engine::DbToGain(-33)), -33, 1e-4f);
}

TEST(AudioMixer, ExposedParametersSetTheirGroupsVolume) {
  AudioMixer mixer = AudioMixer::FromJson(kGameMixer, "mixer.json");
  const AudioMixerGroup* music = mixer.FindGroup("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(mixer.ExposedParameters(),
            (std::vector<std::string>{"EffectVolume", "MasterVolume", "MusicVolume"}));

  // A start value outside the -80 to 20 dB range shows up if GetFloat returns true without writing
  // its result.
  float db = 123;
  ASSERT_TRUE(mixer.GetFloat("EffectVolume", db));
  EXPECT_FLOAT_EQ(db, -6);  // the volume from the description
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -8));
  EXPECT_FLOAT_EQ(mixer.GroupVolume(*music), -8);
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
  EXPECT_FLOAT_EQ(db, -8);
  // Only the bound group moved.
  EXPECT_FLOAT_EQ(mixer.GroupVolume(mixer.Root()), 0);
}

TEST(AudioMixer, UnknownParameterNamesAreRefusedWithoutSideEffects) {
  AudioMixer mixer = AudioMixer::FromJson(kGameMixer, "mixer.json");
  float db = 42;
  // Names must match exactly: the list has an empty name, wrong case, a group's name in place of
  // its parameter's, a trailing space and a name that is not in the description.
  for (const char* name : {"", "musicvolume", "Music", "MusicVolume ", "SfxVolume"}) {
    EXPECT_FALSE(mixer.SetFloat(name, -30)) << name;
    EXPECT_FALSE(mixer.GetFloat(name, db)) << name;
  }
  EXPECT_FLOAT_EQ(db, 42);  // untouched
  for (const AudioMixerGroup* g : mixer.Groups()) EXPECT_NE(mixer.GroupVolume(*g), -30) << g->Name();
}

TEST(AudioMixer, VolumesAreClampedToTheFaderRangeAndNaNIsRefused) {
  AudioMixer mixer = AudioMixer::FromJson(kGameMixer, "mixer.json");
  float db = 0;
  // Out-of-range values are accepted and clamped, so SetFloat returns true and the read-back gives
  // the limit: -200 becomes -80 and 99 becomes 20.
  EXPECT_TRUE(mixer.SetFloat("MasterVolume", -200));
  mixer.GetFloat("MasterVolume", db);
  EXPECT_FLOAT_EQ(db, -80);
  EXPECT_TRUE(mixer.SetFloat("MasterVolume", 99));
  mixer.GetFloat("MasterVolume", db);
  EXPECT_FLOAT_EQ(db, 20);
  // NaN compares false with both limits, so a plain clamp can let it through. It has to be
  // refused, and the 20 dB set before must remain.
  EXPECT_FALSE(mixer.SetFloat("MasterVolume", NAN));
  mixer.GetFloat("MasterVolume", db);
  EXPECT_FLOAT_EQ(db, 20);
}

TEST(AudioMixer, ChainGainMultipliesDownTheTree) {
  AudioMixer mixer;
  // This reference is still used after the next AddGroup, so adding a group must not move the
  // existing ones.
  const AudioMixerGroup& effects = mixer.AddGroup("Effects", mixer.Root());
  const AudioMixerGroup& engines = mixer.AddGroup("Engines", effects);
  mixer.SetGroupVolume(mixer.Root(), -6.0206f);
  mixer.SetGroupVolume(effects, -20);
  mixer.SetGroupVolume(engines, 6.0206f);
  // A group's chain gain takes in its own volume and those of its ancestors: 0.5 for the root, 0.1
  // for effects and 2 for engines give 0.1, while the chain of effects stops at 0.5 * 0.1 = 0.05.
  EXPECT_NEAR(mixer.ChainGain(engines), 0.5f * 0.1f * 2.0f, 1e-5f);
  EXPECT_NEAR(mixer.ChainGain(effects), 0.05f, 1e-6f);
  EXPECT_EQ(engines.Parent(), &effects);
  mixer.SetGroupVolume(effects, -80);
  EXPECT_FLOAT_EQ(mixer.ChainGain(engines), 0.0f);  // a muted parent mutes the whole branch
}

TEST(AudioMixer, RefusesDuplicateNamesAndForeignGroups) {
  AudioMixer a, b;
  a.AddGroup("Music", a.Root());
  EXPECT_THROW(a.AddGroup("Music", a.Root()), AudioError);
  // A mixer made without a description already has a root that holds the name Master, so a second
  // one counts as a duplicate.
  EXPECT_THROW(a.AddGroup("Master", a.Root()), AudioError);
  EXPECT_THROW(a.AddGroup("", a.Root()), AudioError);
  // Both roots carry the same name, so ownership has to be decided by the group object itself; a
  // lookup by name would accept b's root.
  EXPECT_THROW(a.AddGroup("Other", b.Root()), AudioError);
  EXPECT_THROW(a.Expose("X", b.Root()), AudioError);
  EXPECT_THROW(a.SetGroupVolume(b.Root(), 0), AudioError);
}

TEST(AudioMixer, GroupsKeepTheirAddressesWhenTheMixerMoves) {
  AudioMixer mixer = AudioMixer::FromJson(kGameMixer, "mixer.json");
  const AudioMixerGroup* music = mixer.FindGroup("Music");
  AudioMixer moved = std::move(mixer);
  // Pointers taken before the move must stay valid, so the groups themselves may not be relocated
  // when ownership passes to the new mixer.
  EXPECT_EQ(moved.FindGroup("Music"), music);
  EXPECT_TRUE(moved.SetFloat("MusicVolume", -3));
  EXPECT_FLOAT_EQ(moved.GroupVolume(*music), -3);
}

TEST(AudioMixer, BadDescriptionsNameTheField) {
  struct Case {
    const char* label;
    const char* text;
    const char* expected;
  };
  // A parent must stand earlier in the array than its child, so B fails as A's parent although it
  // appears later; this also rules out cycles. A volume of -100 is an error here, whereas SetFloat
  // clamps such a value to -80.
  const Case cases[] = {
      {"not an object", "[]", "must be a JSON object"},
      {"no groups", "{}", "groups: needs a non-empty array"},
      {"empty groups", R"({"groups": []})", "groups: needs a non-empty array"},
      {"unknown top field", R"({"groups": [{"name": "M"}], "volume": 1})", "volume: unknown field"},
      {"group not object", R"({"groups": [3]})", "groups[0]: must be an object"},
      {"nameless", R"({"groups": [{"name": ""}]})", "groups[0].name: needs a non-empty text"},
      {"root with parent", R"({"groups": [{"name": "M", "parent": "M"}]})",
       "groups[0].parent: the first group"},
      {"orphan", R"({"groups": [{"name": "M"}, {"name": "A"}]})", "groups[1].parent: needs the name"},
      {"typo parent", R"({"groups": [{"name": "M"}, {"name": "A", "parent": "Musc"}]})",
       "groups[1].parent: no group named \"Musc\""},
      {"parent after child",
       R"({"groups": [{"name": "M"}, {"name": "A", "parent": "B"}, {"name": "B", "parent": "M"}]})",
       "groups[1].parent: no group named \"B\" before it"},
      {"duplicate", R"({"groups": [{"name": "M"}, {"name": "M", "parent": "M"}]})",
       "groups[1].name: \"M\" is already a group"},
      {"volume text", R"({"groups": [{"name": "M", "volume": "loud"}]})", "groups[0].volume: needs a number"},
      {"volume range", R"({"groups": [{"name": "M", "volume": -100}]})",
       "groups[0].volume: -100 dB is outside"},
      {"unknown group field", R"({"groups": [{"name": "M", "gain": 1}]})", "groups[0].gain: unknown field"},
      {"exposed array", R"({"groups": [{"name": "M"}], "exposed": []})", "exposed: must map"},
      {"exposed unknown", R"({"groups": [{"name": "M"}], "exposed": {"MusicVolume": "Music"}})",
       "exposed.MusicVolume: no group named \"Music\""},
      {"exposed number", R"({"groups": [{"name": "M"}], "exposed": {"V": 1}})",
       "exposed.V: needs a group name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      AudioMixer::FromJson(json::parse(c.text), "mixer.json");
      ADD_FAILURE() << "no error";
    } catch (const AudioError& e) {
      EXPECT_EQ(e.Source(), "mixer.json");
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(AudioMixer, LoadFileNamesTheFileForMissingAndMalformedFiles) {
  // The inner handler checks the source and rethrows, so that EXPECT_THROW also fails if LoadFile
  // returns normally.
  EXPECT_THROW(
      {
        try {
          AudioMixer::LoadFile("/nonexistent/mixer.json");
        } catch (const AudioError& e) {
          EXPECT_EQ(e.Source(), "/nonexistent/mixer.json");
          throw;
        }
      },
      AudioError);
  ScratchDir dir;
  auto path = dir.Write("mixer.json", "{\"groups\": [");
  try {
    AudioMixer::LoadFile(path);
    ADD_FAILURE() << "no error";
  } catch (const AudioError& e) {
    EXPECT_EQ(e.Source(), path.string());
    EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
  }
}

TEST(AudioMixer, TheShippedMixerExposesTheGamesThreeVolumes) {
  AudioMixer mixer = AudioMixer::LoadFile(INKDERBY_ASSETS_DIR "/sounds/mixer.json");
  for (const char* name : {"MasterVolume", "MusicVolume", "EffectVolume"}) {
    // SetFloat returns false for a name that is not exposed, so its result shows that the
    // parameter exists; the value is not read back.
    EXPECT_TRUE(mixer.SetFloat(name, -16)) << name;
  }
  EXPECT_EQ(mixer.Root().Name(), "Master");
  ASSERT_NE(mixer.FindGroup("Music"), nullptr);
  ASSERT_NE(mixer.FindGroup("Effects"), nullptr);
}
