// The stored progress reader: whatever text the store hands back, FromJson answers a record or nullopt, and
// a record it accepts writes out to a text that reads back as the same record.
#include <cstdlib>
#include <string>

#include "fuzz/JsonMutator.h"
#include "game/core/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto record = game::SaveData::FromJson(text, &why);
  if (!record) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (record->LevelIndex < 0 || record->LevelIndex > game::SaveData::MaxLevelIndex ||
      record->LevelSortIndex < 0)
    std::abort();
  auto again = game::SaveData::FromJson(record->ToJson());
  if (!again || again->ToJson() != record->ToJson()) std::abort();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  static const fuzz::Vocabulary words{{"LevelIndex", "LevelSortIndex", "Money", "MoneyIncomeLevel",
                                       "BallSizeSpeedLevel", "HealthLevel", "IsTutorialComplete"}};
  return fuzz::MutateJson(data, size, maxSize, seed, words);
}
