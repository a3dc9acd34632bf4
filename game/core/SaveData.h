// The player's stored progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct SaveData {
  /// The last level index that can still be played and named: its 1-based number is the largest int32_t.
  static constexpr int32_t MaxLevelIndex = INT32_MAX - 1;

  int32_t LevelIndex = 0;
  int32_t LevelSortIndex = 0;
  int32_t Money = 100;
  int32_t MoneyIncomeLevel = 1;
  int32_t BallSizeSpeedLevel = 1;
  int32_t HealthLevel = 1;
  bool IsTutorialComplete = false;

  /// Moves LevelIndex on by one; it stays at MaxLevelIndex once there, so it never wraps.
  void AdvanceLevel() {
    if (LevelIndex < MaxLevelIndex) ++LevelIndex;
  }

  /// One JSON object, members named and ordered as the fields, no whitespace.
  std::string ToJson() const;
  /// Parses a stored text. Missing members keep their first-run values and unknown members are ignored, as
  /// the stored form's serializer does; anything else that is not the record gives nullopt and `why`.
  static std::optional<SaveData> FromJson(std::string_view text, std::string* why = nullptr);
};

}  // namespace game
