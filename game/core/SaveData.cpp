/*
 * Turns the progress record into one line of JSON and back. Reading starts from a record of
 * first-run values and lays the stored members over it, checking the kind and range of each one it
 * knows. The first fault ends the reading with nullopt, so a caller gets a whole record or none
 * and never one filled halfway.
 */
#include "game/core/SaveData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "game/core/StoredText.h"

namespace game {

std::string SaveData::ToJson() const {
  // The plain json type sorts members by name, which would put BallSizeSpeedLevel first;
  // ordered_json keeps the order of these assignments.
  nlohmann::ordered_json j;
  j["LevelIndex"] = LevelIndex;
  j["LevelSortIndex"] = LevelSortIndex;
  j["Money"] = Money;
  j["MoneyIncomeLevel"] = MoneyIncomeLevel;
  j["BallSizeSpeedLevel"] = BallSizeSpeedLevel;
  j["HealthLevel"] = HealthLevel;
  j["IsTutorialComplete"] = IsTutorialComplete;
  return j.dump();
}

std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<SaveData> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // ParseStoredObject fills `why` itself, so its refusal is passed on without going through
  // `fail`.
  std::optional<nlohmann::json> parsed = ParseStoredObject(text, why);
  if (!parsed) return std::nullopt;
  const nlohmann::json& j = *parsed;
  SaveData d;
  struct IntField {
    const char* name;
    int32_t* value;
    int32_t min, max;
  };
  constexpr int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
  // The two indices pick level templates; a negative one would index outside the list. The level index is
  // also shown and advanced as index + 1, so it stops where that still fits.
  const IntField ints[] = {{"LevelIndex", &d.LevelIndex, 0, MaxLevelIndex},
                           {"LevelSortIndex", &d.LevelSortIndex, 0, Max},
                           {"Money", &d.Money, Min, Max},
                           {"MoneyIncomeLevel", &d.MoneyIncomeLevel, Min, Max},
                           {"BallSizeSpeedLevel", &d.BallSizeSpeedLevel, Min, Max},
                           {"HealthLevel", &d.HealthLevel, Min, Max}};
  for (const IntField& f : ints) {
    auto it = j.find(f.name);
    // A missing member keeps its default, so a text without Money loads as 100.
    if (it == j.end()) continue;
    if (!it->is_number_integer()) return fail(std::string(f.name) + " is not a whole number");
    // Converting a huge unsigned value straight to int64_t would wrap: 18446744073709551615 would
    // become -1 and pass as Money. Held at the int64_t maximum, it fails the range test below.
    int64_t v =
        it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
            ? std::numeric_limits<int64_t>::max()
            : it->get<int64_t>();
    if (v < f.min || v > f.max) return fail(std::string(f.name) + " is out of range");
    *f.value = int32_t(v);
  }
  if (auto it = j.find("IsTutorialComplete"); it != j.end()) {
    if (!it->is_boolean()) return fail("IsTutorialComplete is not true or false");
    d.IsTutorialComplete = it->get<bool>();
  }
  return d;
}

}  // namespace game
