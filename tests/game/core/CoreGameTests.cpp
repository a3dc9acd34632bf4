// Game flow pieces that a scenario cannot see from the event log: the wiring's bindings, volume mapping,
// the stored record's reading rules.
#include "engine/core/EventLog.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/StorageError.h"
#include "game/core/Audio.h"
#include "game/core/BootInstaller.h"
#include "game/core/LevelCreator.h"
#include "game/core/SaveData.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"
#include "tests/support/ScenarioFixture.h"

using namespace scenario;

// The suites, each named for what its tests check.
using WiringTest = ScenarioTest;

// The scale is straight in decibels: 80 * (volume - 1), so 0.9 gives -8 and 0.5 gives -40. Input
// outside 0 to 1 is clamped first, which is why -0.3 lands on -80 and 1.7 on 0.
TEST(GameAudio, LinearVolumeMapsOntoDecibels) {
  struct Case {
    float volume, db;
  };
  for (Case c : {Case{1.0f, 0}, Case{0.9f, -8}, Case{0.8f, -16}, Case{0.5f, -40}, Case{0, -80},
                 Case{-0.3f, -80}, Case{1.7f, 0}})
    EXPECT_NEAR(game::Audio::ToDecibels(c.volume), c.db, 1e-4) << c.volume;
}

TEST(GameSaveData, ReadsWhatItWritesAndWhatTheSerializerAccepts) {
  game::SaveData d;
  d.LevelIndex = 41;
  d.Money = -5;
  d.IsTutorialComplete = true;
  auto back = game::SaveData::FromJson(d.ToJson());
  ASSERT_TRUE(back);
  // Comparing the two texts covers each member the record writes, including ones this test never
  // sets.
  EXPECT_EQ(back->ToJson(), d.ToJson());
  // Missing members keep their first-run values; unknown members are ignored.
  auto partial = game::SaveData::FromJson(R"({"LevelIndex":3,"Gems":12})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->LevelIndex, 3);
  // 100 and 1 are the first-run values of a fresh record, left in place because the text names
  // neither member.
  EXPECT_EQ(partial->Money, 100);
  EXPECT_EQ(partial->HealthLevel, 1);
  std::string why;
  // One bad member refuses the whole record rather than falling back to its default, and the
  // reason names that member.
  EXPECT_FALSE(game::SaveData::FromJson(R"({"LevelSortIndex":-1})", &why));
  EXPECT_NE(why.find("LevelSortIndex"), std::string::npos);
}

TEST_F(WiringTest, WiringBindsTheNewestLevelAndNamesTheLevelCreatorObject) {
  // An ASSERT inside the callback leaves only the callback, and the callback may never see frame
  // 3. This flag, set last, proves that the checks ran to their end.
  bool checked = false;
  Run(R"({"frame":2,"console":"GoToNextLevel"})", 4, false, [&](app::GameHost& h) {
    // The console command runs at frame 2, so the next frame is the first look at the finished
    // level change.
    if (h.FrameIndex() != 3) return;
    auto* installer = h.scene().FindFirst<game::BootInstaller>();
    ASSERT_NE(installer, nullptr);
    game::LevelCreator* creator = game::ServiceLocator::LevelCreator();
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->gameObject().name(), "LevelCreator");
    // The container must resolve to the level created by the command. A binding still held from
    // the first level would differ from the creator's current one.
    EXPECT_EQ(installer->container().TryResolve<game::LevelPrefab>(), creator->CurrentLevel());
    EXPECT_EQ(creator->CurrentLevel()->gameObject().name(), "Level2");
    checked = true;
  });
  EXPECT_TRUE(checked);
}

namespace {
// A store that another process keeps locked until told otherwise.
class LockedStore : public engine::MemoryStore {
 public:
  bool locked = true;
  // Throwing before the base call leaves the stored value as it was, so a refused save never shows
  // up in Get.
  void Set(std::string_view key, std::string_view value) override {
    if (locked) throw engine::StoreUnavailable("progress.db: cannot store: database is locked");
    MemoryStore::Set(key, value);
  }
};
}  // namespace

TEST(GameSaveSystem, ASaveTheStoreRefusesIsKeptAndStoredLater) {
  LockedStore store;
  {
    game::SaveSystem saves(&store);
    saves.GetSaveData().LevelIndex = 4;
    // The refusal stays inside Save: the caller sees no exception, only the pending flag.
    EXPECT_NO_THROW(saves.Save());
    EXPECT_TRUE(saves.HasPendingSave());
    store.locked = false;
    saves.GetSaveData().LevelIndex = 5;
    saves.Save();  // the next save stores the newest record
    EXPECT_FALSE(saves.HasPendingSave());
    EXPECT_EQ(game::SaveData::FromJson(*store.Get(game::SaveSystem::SaveKey))->LevelIndex, 5);
    store.locked = true;
    saves.GetSaveData().LevelIndex = 6;
    saves.Save();
    // Unlocked without another Save call, so only the destructor of saves at the closing brace can
    // store record 6. The store is declared outside the block because it has to outlive that
    // write.
    store.locked = false;
  }  // and the end of the run stores what is still waiting
  EXPECT_EQ(game::SaveData::FromJson(*store.Get(game::SaveSystem::SaveKey))->LevelIndex, 6);
}

TEST(GameSaveSystem, TheLogSaysSaveOnlyForWhatTheStoreTookAndNamesARefusal) {
  LockedStore store;
  engine::Time time;
  engine::EventLog log(time);
  // Declared before saves, so it is destroyed after it, and the sink's reference stays valid while
  // saves shuts down.
  std::vector<engine::EventLog::Line> lines;
  log.AddSink([&](const engine::EventLog::Line& l) { lines.push_back(l); });
  game::SaveSystem saves(&store, &log);
  saves.GetSaveData().LevelIndex = 4;
  saves.Save();
  store.locked = false;
  saves.GetSaveData().LevelIndex = 5;
  saves.Save();
  // One line for each Save call: record 4 is logged as refused and is not logged again once record
  // 5 is stored in its place.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["type"], "saveRefused");
  EXPECT_EQ(lines[0]["key"], "SaveData_KEY");
  EXPECT_EQ(game::SaveData::FromJson(lines[0]["value"].get<std::string>())->LevelIndex, 4);
  EXPECT_EQ(lines[0]["error"], "progress.db: cannot store: database is locked");
  EXPECT_EQ(lines[1]["type"], "save");
  EXPECT_EQ(game::SaveData::FromJson(lines[1]["value"].get<std::string>())->LevelIndex, 5);
  EXPECT_FALSE(lines[1].contains("error"));
}
