// The store contract, run against both stores, so the one tests use behaves as the one players get.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/storage/MemoryStore.h"
#include "engine/storage/OverlayStore.h"
#include "engine/storage/SqliteStore.h"
#include "tests/support/ScratchDir.h"

using namespace engine;

namespace {

template <class Store>
struct StoreMaker;

template <>
struct StoreMaker<MemoryStore> {
  std::unique_ptr<KeyValueStore> Make(const ScratchDir&) { return std::make_unique<MemoryStore>(); }
};

template <>
struct StoreMaker<SqliteStore> {
  std::unique_ptr<KeyValueStore> Make(const ScratchDir& folder) {
    return std::make_unique<SqliteStore>(folder.Path() / "progress.db");
  }
};

// Over a store holding a value of its own, which the overlay's writes must hide without touching.
template <>
struct StoreMaker<OverlayStore> {
  std::unique_ptr<KeyValueStore> Make(const ScratchDir&) {
    auto base = std::make_unique<MemoryStore>();
    base->Set("base-only", "from the base");
    return std::make_unique<OverlayStore>(std::move(base));
  }
};

template <class Store>
class KeyValueStoreContract : public ::testing::Test {
 protected:
  ScratchDir folder_;
  std::unique_ptr<KeyValueStore> store_ = StoreMaker<Store>().Make(folder_);
};

using Stores = ::testing::Types<MemoryStore, SqliteStore, OverlayStore>;
TYPED_TEST_SUITE(KeyValueStoreContract, Stores);

TYPED_TEST(KeyValueStoreContract, MissingKeyIsAbsentNotEmpty) {
  EXPECT_EQ(this->store_->Get("SaveData_KEY"), std::nullopt);
  EXPECT_FALSE(this->store_->Has("SaveData_KEY"));
  this->store_->Set("SaveData_KEY", "");
  EXPECT_EQ(this->store_->Get("SaveData_KEY"), std::optional<std::string>(""));
  EXPECT_TRUE(this->store_->Has("SaveData_KEY"));
  // A default-constructed view carries a null pointer; it must still store an empty text.
  this->store_->Set("other", std::string_view{});
  EXPECT_EQ(this->store_->Get("other"), std::optional<std::string>(""));
}

TYPED_TEST(KeyValueStoreContract, SetReplacesAndRemoveForgets) {
  KeyValueStore& s = *this->store_;
  s.Set("a", "first");
  s.Set("b", "untouched");
  s.Set("a", "second");
  EXPECT_EQ(s.Get("a"), std::optional<std::string>("second"));
  s.Remove("a");
  s.Remove("never-there");
  EXPECT_FALSE(s.Has("a"));
  EXPECT_EQ(s.Get("b"), std::optional<std::string>("untouched"));
}

TYPED_TEST(KeyValueStoreContract, KeysAndValuesRoundTripByteForByte) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SaveData_KEY", R"({"LevelIndex":3,"LevelSortIndex":1,"Money":100,"IsTutorialComplete":false})"},
      {"it's", "O'Brien said \"hi\"; DROP TABLE entries; --"},
      {"'); DELETE FROM entries; --", "value"},
      {"%_*?", "\\ \t\r\n"},
      {"\xff\xfe not utf-8 \x80", "\x01\x02\x7f\xc3\x28"},
      {"ключ", "значение ✓"},
      {"", "empty key"},
      {"long", std::string(100000, 'x')},
  };
  for (const auto& [key, value] : cases) this->store_->Set(key, value);
  for (const auto& [key, value] : cases) {
    EXPECT_EQ(this->store_->Get(key), std::optional<std::string>(value)) << key;
  }
  // Keys are compared exactly, not by pattern or case.
  EXPECT_FALSE(this->store_->Has("%"));
  EXPECT_FALSE(this->store_->Has("savedata_key"));
}

}  // namespace
