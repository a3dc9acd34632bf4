/*
 * Reads a fight's events in order and keeps only what the verdict needs. Saw records the start of
 * driving, the latest causes of damage and the enemies' ends until a result arrives, after which
 * it ignores further lines. TimeToResult, Judge and WeaponKills then work from that stored state.
 */
#include "app/report/FightLog.h"

#include <algorithm>

namespace app::report {

namespace {

// A missing key or a value of another type gives an empty string, and Number gives 0 likewise, so
// an unusual event does not throw.
std::string Text(const nlohmann::json& line, const char* key) {
  auto it = line.find(key);
  return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double Number(const nlohmann::json& line, const char* key) {
  auto it = line.find(key);
  return it != line.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

bool FightLog::Saw(const nlohmann::json& line) {
  if (!line.is_object() || !result.empty()) return !result.empty();
  const std::string type = Text(line, "type");
  // Only the first "Playing" phase sets the start; a later one does not restart the clock.
  if (type == "phase" && Text(line, "phase") == "Playing" && !drivingFrom) {
    drivingFrom = Number(line, "t");
    drivingFrame = long(Number(line, "frame"));
  } else if (type == "enemy" && line.contains("activated")) {
    enemies.push_back(Text(line, "activated"));
  } else if (type == "broken") {
    // Each break overwrites the one before, so when a driver ends for "wheels" this holds the most
    // recent cause.
    lastBreak_[Text(line, "vehicle")] = Text(line, "by");
  } else if (type == "killed" && Text(line, "what") == "core") {
    coreKilledBy_[Text(line, "vehicle")] = Text(line, "by");
  } else if (type == "destroyed" && Text(line, "what") == "driver") {
    const std::string name = Text(line, "name"), why = Text(line, "why");
    // A driver that died of its core names what killed the core; one that lost its wheels, what broke the
    // last sphere that held one.
    const auto& source = why == "core"     ? coreKilledBy_
                         : why == "wheels" ? lastBreak_
                                           : std::map<std::string, std::string>{};
    auto it = source.find(name);
    // A driver lost to "wheels" whose last break was by "lava" is recorded as "lava"; with no
    // known or an empty source, the entry stays "wheels".
    endedBy[name] = it != source.end() && !it->second.empty() ? it->second : why;
  } else if (type == "result") {
    result = Text(line, "result");
    cause = Text(line, "cause");
    by = Text(line, "by");
    resultAt = Number(line, "t");
    if (result.empty()) result = "unknown";
  }
  return !result.empty();
}

double FightLog::TimeToResult() const { return resultAt - drivingFrom.value_or(0.0); }

Outcome FightLog::Judge(double cut) const {
  // Game time is exact to the frame, up to the float sum of frame times.
  if (result.empty() || TimeToResult() > cut + 1e-3) return Outcome::NoResult;
  // Any result but "complete" counts as lost, "unknown" included.
  return result == "complete" ? Outcome::Won : Outcome::Lost;
}

int FightLog::WeaponKills() const {
  return int(
      std::count_if(endedBy.begin(), endedBy.end(), [](const auto& e) { return e.second == "weapon"; }));
}

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Won:
      return "won";
    case Outcome::Lost:
      return "lost";
    case Outcome::NoResult:
      break;
  }
  return "no result";
}

}  // namespace app::report
