// The soak's player and watch: generated, player-like input for a booted host, and the checks for a game that
// can no longer be played on. Kept apart from the process handling so tests can drive a run in-process.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/game/GameHost.h"

namespace app::soak {

/// What a player would press next, from what the screen shows: Start, strokes over the drawing surface and
/// strokes taken back (the undo button, Backspace, Ctrl+Z, now and then while the stroke is still being
/// drawn), Go!, driving (random stick or chasing an enemy), pauses, the pause panel's Resume and Restart,
/// restarts, next level, developer keys and commands.
class Player {
 public:
  explicit Player(uint32_t seed) : rng_(seed * 2654435761u + 17) {}
  /// The actions for the frame the host is about to run (their `frame` is set to it).
  std::vector<ScriptAction> Decide(GameHost& host);

  /// What was asked for so far: strokes taken back, the pause panel's Restart, driving spells chasing.
  long undos = 0, pauseRestarts = 0, chases = 0;

 private:
  ScriptAction Make(ScriptAction::Kind kind, long frame) const;
  void Drive(GameHost& host, long frame, std::vector<ScriptAction>& out);
  void Draw(long frame, std::vector<ScriptAction>& out);
  void Undo(long frame, std::vector<ScriptAction>& out);
  void UndoKeys(long frame, std::vector<ScriptAction>& into);
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  float Between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  std::mt19937 rng_;
  long busyUntil_ = 0;      // a drag, a wait or a driving spell in progress
  long drivingSince_ = -1;  // the frame the pause button first showed in this spell of driving
  int strokes_ = 0, strokesWanted_ = 0;
  std::vector<std::pair<std::string, long>> held_;  // keys to release, and when
  std::vector<ScriptAction> later_;                 // actions for a later frame (theirs), busy or not
};

/// Names the first frame on which the game can no longer be played on: the time scale stopped with no shown
/// control that starts it again, or nothing happening for a long time with no control shown at all.
class Watch {
 public:
  explicit Watch(long stallFrames) : stallFrames_(stallFrames) {}
  /// Feeds one event-log line (lifecycle events, phases, levels and results count as progress).
  void Saw(const engine::EventLog::Line& line);
  /// After each frame; a non-empty answer is the finding.
  std::string Check(GameHost& host);

  long levels = 0, completed = 0, failed = 0;
  std::set<long> levelIndices;

 private:
  long stallFrames_;
  long stoppedFor_ = 0;
  long lastProgress_ = 0;
  bool progressed_ = false;
};

/// The buttons the host can click that are shown now.
std::vector<std::string> ShownButtons();

}  // namespace app::soak
