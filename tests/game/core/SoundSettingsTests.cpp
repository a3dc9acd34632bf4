// The player's sound settings as stored, and where an effect sounds from.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/StorageError.h"
#include "game/core/Audio.h"
#include "game/core/AudioEffects.h"
#include "game/core/PlayerSettings.h"
#include "game/ui/SettingsPanel.h"

namespace {

// A disk that is full until told otherwise.
class FullDiskStore : public engine::MemoryStore {
 public:
  bool full = true;
  // Fails before the base class is reached, so Has stays false after a refused write.
  void Set(std::string_view key, std::string_view value) override {
    if (full) throw engine::StorageError("progress.db: cannot store: database or disk is full");
    MemoryStore::Set(key, value);
  }
};

}  // namespace

TEST(PlayerSettings, ReadsWhatItWritesAndRefusesWhatIsNotTheRecord) {
  game::PlayerSettings s;
  EXPECT_EQ(s.ToJson(), R"({"Muted":false,"MusicVolume":0.9,"EffectVolume":0.8})");
  s.Muted = true;
  // Level rounds to hundredths, 0.333333 to 0.33, which keeps the text short and lets the record
  // read back equal to the one written.
  s.MusicVolume = game::PlayerSettings::Level(0.333333f);
  EXPECT_EQ(s.ToJson(), R"({"Muted":true,"MusicVolume":0.33,"EffectVolume":0.8})");
  EXPECT_EQ(game::PlayerSettings::FromJson(s.ToJson()), s);
  // Missing members keep their defaults; unknown ones are ignored.
  auto partial = game::PlayerSettings::FromJson(R"({"EffectVolume":0,"Theme":"dark"})");
  ASSERT_TRUE(partial);
  EXPECT_FALSE(partial->Muted);
  EXPECT_FLOAT_EQ(partial->MusicVolume, 0.9f);
  EXPECT_FLOAT_EQ(partial->EffectVolume, 0);
  struct Case {
    std::string text, names;
  };
  // Each text breaks one rule, and the reason must hold the word beside it. The last one is built
  // with an explicit length of 4: without it the string would end at the NUL and be a valid empty
  // object.
  for (const Case& c :
       {Case{"{not json", "JSON"}, Case{"[true]", "object"}, Case{R"({"Muted":1})", "Muted"},
        Case{R"({"MusicVolume":"loud"})", "MusicVolume"}, Case{R"({"EffectVolume":1.5})", "EffectVolume"},
        Case{R"({"MusicVolume":-0.1})", "MusicVolume"}, Case{std::string("{}\0x", 4), "NUL"}}) {
    std::string why;
    EXPECT_FALSE(game::PlayerSettings::FromJson(c.text, &why)) << c.text;
    EXPECT_NE(why.find(c.names), std::string::npos) << c.text << ": " << why;
  }
}

TEST(SettingsStore, WritesOnlyAChangeAndTriesARefusedOneAgain) {
  FullDiskStore store;
  store.full = false;
  {
    game::SettingsStore settings(&store);
    settings.Load();
    settings.MuteThisRun();  // the command line's, not the player's: never stored on its own
    // Muting for this run changes what Current returns but does not count as a change to store, so
    // no key appears.
    settings.Store();
    EXPECT_FALSE(store.Has(game::SettingsStore::Key));
    store.full = true;
    // This copy starts from Current and so carries the run's mute along. Once the player changes
    // the volume the whole record is stored, which is why the final text says Muted is true.
    game::PlayerSettings quieter = settings.Current();
    quieter.MusicVolume = 0.5f;
    settings.Set(quieter);
    EXPECT_NO_THROW(settings.Store());
    EXPECT_FALSE(store.Has(game::SettingsStore::Key));
    // Space returns before the block ends and Store is not called again, so the write checked
    // below comes from the destructor of settings.
    store.full = false;
  }  // the end of the run stores what the full disk refused
  EXPECT_EQ(store.Get(game::SettingsStore::Key), R"({"Muted":true,"MusicVolume":0.5,"EffectVolume":0.8})");
}

TEST(AudioEffects, AFarSoundIsQuieterAndOneToTheSideLeansThere) {
  engine::Scene scene(1);
  engine::Transform& camera = scene.CreateObject("Camera").transform();
  camera.SetPosition({0, 2, 0});
  camera.SetEulerAngles({0, 90, 0});  // looking along +x: its right is -z
  struct Case {
    engine::Vec3 at;
    float volume, pan;
  };
  // With 8 as the distance of full volume, a sound at 4 stays at 1, one at 16 drops to 0.5, and
  // one at 400 is held at the floor of 0.2. Pan reaches 0.7 either way for a sound straight to the
  // side. A sound at the camera itself has no direction and must still give full volume and no
  // pan.
  for (Case c : {Case{{4, 2, 0}, 1, 0}, Case{{16, 2, 0}, 0.5f, 0}, Case{{400, 2, 0}, 0.2f, 0},
                 Case{{0, 2, -6}, 1, 0.7f}, Case{{0, 2, 6}, 1, -0.7f}, Case{{0, 2, 0}, 1, 0}}) {
    auto p = game::AudioEffects::Place(camera, c.at, 8, 0.2f, 0.7f);
    EXPECT_NEAR(p.volume, c.volume, 1e-4f) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(p.pan, c.pan, 1e-4f) << c.at.x << "," << c.at.z;
  }
}

TEST(SettingsPanel, ASliderHalfWayIsHalfAsLoudNotAlmostSilent) {
  struct Case {
    float position, db;
  };
  // LevelAt bends the slider so that the straight decibel scale of ToDecibels ends up as 40 *
  // log10(position). Half way is stored as a level of about 0.85, giving -12.04 dB, where a plain
  // 0.5 would give -40. Zero and below have no logarithm and give level 0, which is -80 dB.
  for (Case c : {Case{1, 0}, Case{0.5f, -12.04f}, Case{0.1f, -40}, Case{0, -80}, Case{-1, -80}})
    EXPECT_NEAR(game::Audio::ToDecibels(game::SettingsPanel::LevelAt(c.position)), c.db, 0.01f) << c.position;
  // The stored levels come back to where the slider stood.
  for (float level : {0.9f, 0.8f, 0.35f, 1.0f, 0.0f})
    EXPECT_NEAR(game::SettingsPanel::LevelAt(game::SettingsPanel::PositionOf(level)), level, 1e-5f) << level;
}
