// The level prover: for each level, a script that wins it and one that loses it at seed 1, found by playing
// a few drawings with a few pilot plans, simplest first. A win the player's weapon made beats one the enemies
// gave away (driving into lava, onto their core).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/report/Pilot.h"

namespace app::report {

/// The plans tried, in rounds: a level that has its best win and a loss after a round is not played further.
std::vector<std::vector<Plan>> ProverRounds();

/// A win's worth as a proof: 2 when the weapon ended every enemy, 1 when it ended some, 0 when none.
int WinRank(const FightLog& log);

struct Proof {
  std::string script;
  std::string drawing, plan;
  FightLog log;
};

/// Says what a proof does: the drawing, the plan and how the fight ended, in one line.
std::string Describe(const Proof& proof);

struct LevelProofs {
  std::string level;
  std::optional<Proof> win, lose;
};

/// Which candidate proves what: from fights played in candidate order, the best-ranked win (the first of
/// equals) and the first loss. `cut` is the seconds of driving a fight may take.
struct ProofPick {
  void Consider(Proof candidate, double cut);
  bool Done() const { return win && lose && WinRank(win->log) == 2; }
  std::optional<Proof> win, lose;
};

/// Searches every level; `parallel` fights at a time. `log` hears each round's progress.
std::vector<LevelProofs> Prove(const Game& game, const std::vector<std::string>& levels,
                               const std::vector<Drawing>& drawings, int parallel, double cut,
                               void (*log)(const std::string&));

}  // namespace app::report
