/*
 * Searches for winning and losing scripts by playing rounds of plans against each level. Prove
 * first gets the driving frames, then queues every plan and drawing of a round for the levels
 * still open, runs them together and feeds the results in order to that level's ProofPick. Picks
 * carry over between rounds, so a later round can improve a win found earlier. The order of plans
 * and drawings decides which of equal proofs is kept.
 */
#include "app/report/Prover.h"

#include <cmath>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace app::report {

namespace {

std::string Seconds(double s) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << s << " s";
  return out.str();
}

// The stick held at [x, y] for `frames`, then the chase.
Plan TurnThenChase(float x, float y, long frames) {
  // The turn comes from Stick's step at 0; the chase is added at `frames` and takes over from
  // there. This relies on Chase() having a step.
  Plan p = Stick(x, y);
  p.name += " for " + std::to_string(frames) + " frames, then chase";
  p.steps.push_back({frames, Chase().steps[0].action});
  return p;
}

// The stick at rest for `frames`, then the chase: a later start.
Plan WaitThenChase(long frames) {
  Plan p = Chase();
  p.name = "wait " + std::to_string(frames) + " frames, then chase";
  p.steps[0].at = frames;
  return p;
}

// The chase, backing straight off for 2.5 s every 20 s: a way out of a clinch against a pillar or a wreck.
Plan ChaseBackingOff() {
  Plan p = Chase();
  p.name = "chase, backing off 2.5 s every 20 s";
  // Backs off at 20, 40, 60 and 80 s, and each time the chase resumes 2.5 s later, as at 22.5 s.
  for (long at = 20 * Fps; at < 90 * Fps; at += 20 * Fps) {
    p.steps.push_back({at, ScriptLine{{"joystick", {0, -1}}}});
    p.steps.push_back({at + Fps * 5 / 2, Chase().steps[0].action});
  }
  return p;
}

}  // namespace

std::vector<std::vector<Plan>> ProverRounds() {
  return {
      {Chase(), Stick(0, -1)},
      {TurnThenChase(1, 1, 60), TurnThenChase(-1, 1, 60), TurnThenChase(0.5f, 1, 180),
       TurnThenChase(-0.5f, 1, 180), WaitThenChase(60), WaitThenChase(180), Chase(0.6f), ChaseBackingOff(),
       Stick(0, 1), Stick(1, 1), Stick(-1, 1), Chase(-1)},
  };
}

int WinRank(const FightLog& log) {
  const int kills = log.WeaponKills();
  // Zero kills is tested first, so an empty enemy list ranks 0 and not 2. With 3 enemies, 2 kills
  // rank 1 and 3 kills rank 2.
  if (kills == 0) return 0;
  return kills >= int(log.enemies.size()) ? 2 : 1;
}

std::string Describe(const Proof& p) {
  std::string how = p.log.result + ", " + p.log.cause;
  if (p.log.result == "complete") {
    std::string ends;
    for (const std::string& e : p.log.enemies) {
      // An enemy without an entry in endedBy is still listed, with "?" as its end.
      auto it = p.log.endedBy.find(e);
      ends += (ends.empty() ? "" : ", ") + e + " by " + (it == p.log.endedBy.end() ? "?" : it->second);
    }
    how += " (" + ends + ")";
  } else if (!p.log.by.empty()) {
    how += " by " + p.log.by;
  }
  return p.drawing + " + " + p.plan + ": " + how + " after " + Seconds(p.log.TimeToResult());
}

void ProofPick::Consider(Proof candidate, double cut) {
  const Outcome o = candidate.log.Judge(cut);
  // Only a strictly better rank replaces a win: ranks 1, 2, 2 leave the second candidate in place.
  // A loss is never replaced, and one caused by "developer" does not count.
  if (o == Outcome::Won && (!win || WinRank(candidate.log) > WinRank(win->log))) win = candidate;
  if (o == Outcome::Lost && !lose && candidate.log.cause != "developer") lose = std::move(candidate);
}

std::vector<LevelProofs> Prove(const Game& game, const std::vector<std::string>& levels,
                               const std::vector<Drawing>& drawings, int parallel, double cut,
                               void (*log)(const std::string&)) {
  const std::vector<std::vector<long>> driving = DrivingFrames(game, levels, drawings, parallel);
  std::vector<ProofPick> picks(levels.size());
  const std::vector<std::vector<Plan>> rounds = ProverRounds();
  for (size_t round = 0; round < rounds.size(); ++round) {
    struct Candidate {
      size_t level, drawing;
      // Points into `rounds`, which must stay unchanged while the candidates are in use.
      const Plan* plan;
    };
    std::vector<Candidate> candidates;
    std::vector<FightJob> jobs;
    for (size_t l = 0; l < levels.size(); ++l) {
      if (picks[l].Done()) continue;
      for (const Plan& plan : rounds[round])
        for (size_t d = 0; d < drawings.size(); ++d) {
          // Both lists grow together, so the same index names a fight's job, its candidate and
          // later its run.
          candidates.push_back({l, d, &plan});
          jobs.push_back({levels[l], 1, ComposeScript(drawings[d], plan, driving[l][d]),
                          FightFrames(driving[l][d], cut)});
        }
    }
    // Nothing queued means no level is open any more, so the remaining rounds are skipped.
    if (jobs.empty()) break;
    if (log) log("round " + std::to_string(round + 1) + ": " + std::to_string(jobs.size()) + " fights");
    std::vector<FightRun> runs = RunFights(game, jobs, parallel);
    for (size_t i = 0; i < runs.size(); ++i) {
      // One failed run ends the whole search, and the picks made so far are lost with it.
      if (!runs[i].error.empty()) throw std::runtime_error(runs[i].error);
      const Candidate& c = candidates[i];
      picks[c.level].Consider({jobs[i].script, drawings[c.drawing].name, c.plan->name, runs[i].log}, cut);
    }
  }
  std::vector<LevelProofs> out;
  for (size_t l = 0; l < levels.size(); ++l) out.push_back({levels[l], picks[l].win, picks[l].lose});
  return out;
}

}  // namespace app::report
