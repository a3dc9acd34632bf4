// What one fight's event log tells: when driving began, how the fight ended and what ended each enemy.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::report {

enum class Outcome { Won, Lost, NoResult };

/// Fed the game's event log (`--events`) line by line, as the game writes it.
class FightLog {
 public:
  /// Takes one event line; true once the fight has its result (nothing later changes the verdict).
  bool Saw(const nlohmann::json& line);

  /// Game time and frame of the "Playing" phase: the vehicle was launched and driving began.
  std::optional<double> drivingFrom;
  long drivingFrame = -1;
  /// "complete", "failed", or empty while there is none; cause and by as the result line has them.
  std::string result, cause, by;
  double resultAt = 0;
  /// The enemies activated, in order, and what ended each one that ended: "weapon", "lava", "ground",
  /// "destroyer" (what broke its core or its last wheel's holder), else the driver's own reason.
  std::vector<std::string> enemies;
  std::map<std::string, std::string> endedBy;

  /// Seconds of driving up to the result (counted from the start when driving never began).
  double TimeToResult() const;
  /// Won or lost within `cut` seconds of driving; a later result counts as none.
  Outcome Judge(double cut) const;
  /// Enemies that the player's weapon ended.
  int WeaponKills() const;

 private:
  std::map<std::string, std::string> lastBreak_, coreKilledBy_;
};

const char* OutcomeName(Outcome o);

}  // namespace app::report
