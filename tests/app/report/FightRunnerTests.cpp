// The fights played by the real game executable: each process stopped where the job asked, in job order, and
// a run the game refused named with its exit and its message.
#include <gtest/gtest.h>

#include "app/report/FightRunner.h"
#include "app/report/Pilot.h"

namespace {

using namespace app::report;

TEST(FightRunner, PlaysJobsInParallelAndStopsEachWhereAsked) {
  const Game game{INKDERBY_BINARY, INKDERBY_ASSETS};
  const Drawing standard = ReadDrawing(std::string(INKDERBY_SOURCE) + "/tools/drawings/standard.jsonl");
  const std::string drawingOnly = ComposeScript(standard, {}, 0);
  const std::vector<FightJob> jobs = {
      {"levels/level1.json", 1, drawingOnly, 2000, true},
      {"levels/level1.json", 1, ComposeScript(standard, Chase(), 260), 9000},
      {"levels/nowhere.json", 1, drawingOnly, 100},
      {"levels/level1.json", 1, drawingOnly, 200},  // over before the launch ends
  };
  const std::vector<FightRun> runs = RunFights(game, jobs, 3);
  ASSERT_EQ(runs.size(), jobs.size());

  ASSERT_TRUE(runs[0].log.drivingFrom) << runs[0].error;
  EXPECT_GT(runs[0].log.drivingFrame, standard.lastFrame);
  EXPECT_EQ(runs[0].log.result, "");

  // A chase on level 1 ends in a result; which one is the level's balance, not the runner's business.
  EXPECT_EQ(runs[1].error, "");
  EXPECT_NE(runs[1].log.result, "");
  EXPECT_EQ(runs[1].log.enemies, std::vector<std::string>{"Enemy1"});

  EXPECT_NE(runs[2].error.find("levels/nowhere.json seed 1: the game ended with exit 2: "), std::string::npos)
      << runs[2].error;

  EXPECT_EQ(runs[3].error, "");
  EXPECT_FALSE(runs[3].log.drivingFrom);
  EXPECT_EQ(runs[3].log.Judge(90), Outcome::NoResult);
}

}  // namespace
