// The difficulty report's tally, its bounds and where it writes its table.
#include <gtest/gtest.h>

#include <cmath>

#include "app/report/Difficulty.h"
#include "tests/support/ScratchDir.h"

namespace {

using namespace app::report;

// A level of `fights` fights, `won` of them won and `unresolved` without a result, the rest lost.
LevelTally Level(const std::string& name, int fights, int won, int unresolved) {
  LevelTally t;
  t.level = name;
  // Outcomes come in blocks, wins first, then fights without a result, then losses, and fight i
  // takes 10 + i, so a time shows which fight it came from. With 5 fights, 1 won and 2 unresolved,
  // fights 0, 3 and 4 leave 10, 13 and 14.
  for (int i = 0; i < fights; ++i)
    t.Add(i < won ? Outcome::Won : i < won + unresolved ? Outcome::NoResult : Outcome::Lost, 10.0 + i, 0, 1);
  return t;
}

TEST(DifficultyReport, TheMedianOfAnOddAnEvenAndNoCount) {
  EXPECT_EQ(Median({3, 1, 2}), 2);
  // The input is unsorted on purpose; an even count averages the middle two, (2 + 3) / 2.
  EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
  // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(Median({})));
  // Only fights with a result have a time.
  EXPECT_EQ(Level("l", 5, 1, 2).times, (std::vector<double>{10, 13, 14}));
}

TEST(DifficultyReport, TheBoundsNameEachLevelThatBreaksThem) {
  struct Case {
    const char* what;
    std::vector<LevelTally> rows;
    std::vector<std::string> broken;
  };
  // "within" sits exactly on both floors, 8 of 10 for the first level and 1 of 10 for a later one,
  // so meeting a floor is enough. The last case wins 9 of 10, which leaves the missing result as
  // its only breach.
  const std::vector<Case> cases = {
      {"within", {Level("level1", 10, 8, 0), Level("level2", 10, 1, 0)}, {}},
      {"the first level won too seldom",
       {Level("level1", 20, 15, 0), Level("level2", 10, 5, 0)},
       {"level1: won 75 % of 20 fights, below 80 %"}},
      {"a later level below the floor",
       {Level("level1", 10, 10, 0), Level("level2", 20, 1, 0)},
       {"level2: won 5 % of 20 fights, below 10 %"}},
      {"one fight without a result",
       {Level("level1", 10, 9, 1), Level("level2", 10, 5, 0)},
       {"level1: 1 of 10 fights without a result, above 0 %"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckBounds(c.rows, Bounds{}), c.broken);
  }
}

TEST(DifficultyReport, TheTableReplacesOnlyItsSection) {
  const ScratchDir dir;
  const auto doc = dir.Write(
      "levels.md", "# Levels\nprose\n<!-- difficulty:begin -->\nold\n<!-- difficulty:end -->\nmore\n");
  ReplaceSection(doc, "difficulty", "| new |\n");
  EXPECT_EQ(ReadFile(doc),
            "# Levels\nprose\n<!-- difficulty:begin -->\n| new |\n<!-- difficulty:end -->\nmore\n");

  const auto bare = dir.Write("bare.md", "# Levels\n");
  try {
    ReplaceSection(bare, "difficulty", "x");
    // Not fatal, so the check below that the document kept its text still runs.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(bare.string() + ": no section"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(bare), "# Levels\n");
}

}  // namespace
