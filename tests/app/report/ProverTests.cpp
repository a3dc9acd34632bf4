// Which of the fights played in candidate order the prover keeps as a level's proofs.
#include <gtest/gtest.h>

#include "app/report/Prover.h"

namespace {

using namespace app::report;

// A fight against two enemies: won with each one ended by what `ends` says, or lost when `ends` is empty.
Proof Fight(const std::string& name, std::vector<std::string> ends, const std::string& cause = "core") {
  Proof p;
  p.plan = name;
  p.log.drivingFrom = 4;
  p.log.enemies = {"Enemy1", "Enemy2"};
  p.log.resultAt = 20;
  p.log.result = ends.empty() ? "failed" : "complete";
  p.log.cause = ends.empty() ? cause : "enemies";
  for (size_t i = 0; i < ends.size(); ++i) p.log.endedBy[p.log.enemies[i]] = ends[i];
  return p;
}

TEST(Prover, KeepsTheFirstWinOfTheWeaponOverWinsTheEnemiesGaveAwayAndTheFirstRealLoss) {
  ProofPick pick;
  for (Proof p :
       {Fight("lava win", {"lava", "ground"}), Fight("developer loss", {}, "developer"),
        Fight("half win", {"weapon", "lava"}), Fight("loss", {}), Fight("weapon win", {"weapon", "weapon"}),
        Fight("later weapon win", {"weapon", "weapon"}), Fight("later loss", {}, "wheels")})
    pick.Consider(p, 90);
  ASSERT_TRUE(pick.win && pick.lose);
  EXPECT_EQ(pick.win->plan, "weapon win");
  EXPECT_EQ(pick.lose->plan, "loss");
  EXPECT_TRUE(pick.Done());
}

TEST(Prover, AGivenAwayWinStillProvesButLeavesTheSearchOpen) {
  ProofPick pick;
  Proof late = Fight("too late", {"weapon", "weapon"});
  late.log.resultAt = 95;  // 91 s of driving
  for (Proof p : {late, Fight("lava win", {"lava", "lava"}), Fight("loss", {})}) pick.Consider(p, 90);
  ASSERT_TRUE(pick.win);
  EXPECT_EQ(pick.win->plan, "lava win");
  EXPECT_FALSE(pick.Done());
  EXPECT_EQ(WinRank(pick.win->log), 0);
}

}  // namespace
