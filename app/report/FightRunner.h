// Plays fights with the game executable, one headless process each, several at a time: the tools know the
// game only by its command line, its scripts and its event log, so they keep working when its rules change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/report/FightLog.h"

namespace app::report {

/// The headless frame rate every script's frames are counted in (the game's default).
inline constexpr int Fps = 60;

struct Game {
  std::string binary;  // the inkderby executable
  std::string assets;  // its assets folder
};

struct FightJob {
  std::string level;  // a level template, relative to the assets folder
  uint32_t seed = 1;
  std::string script;  // JSON lines
  long frames = 0;     // the run's budget of frames
  /// Stop as soon as driving begins: a look at the launch, not a fight.
  bool untilDriving = false;
};

struct FightRun {
  FightLog log;
  /// Empty when the game ran as asked; otherwise its exit and the end of what it printed on stderr.
  std::string error;
};

/// Plays every job in a process of its own on a fresh data folder, `parallel` at a time, and stops each one
/// at its result. The runs come back in job order; `progress` (if set) hears of each finished one.
std::vector<FightRun> RunFights(const Game& game, const std::vector<FightJob>& jobs, int parallel,
                                void (*progress)(size_t done, size_t all) = nullptr);

}  // namespace app::report
