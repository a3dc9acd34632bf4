// What the level tools read from a fight's event log: the outcome within the cut, the time to it, and what
// ended each enemy.
#include <gtest/gtest.h>

#include <sstream>

#include "app/report/FightLog.h"

namespace {

using app::report::FightLog;
using app::report::Outcome;

// Feeds the log's lines (one JSON object a line) until the log says it has its result.
FightLog Read(const std::string& lines) {
  // Stopping at the first line for which Saw returns true leaves the rest of the text unparsed. A
  // blank line before that point would make parse throw, so the logs below hold none.
  FightLog log;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);)
    if (log.Saw(nlohmann::json::parse(line))) break;
  return log;
}

// Driving starts at t 4.333334, and the cases that open with these lines measure their time from
// there: a result at 8.333334 comes 4.0 s in.
const std::string Start = R"({"frame":259,"t":4.333334,"type":"phase","phase":"Playing"}
{"frame":259,"t":4.333334,"type":"enemy","activated":"Enemy1","spheres":7,"wheels":4}
{"frame":259,"t":4.333334,"type":"enemy","activated":"Enemy2","spheres":7,"wheels":4}
)";

TEST(FightLog, JudgesTheOutcomeWithinTheCutAndNamesWhatEndedEachEnemy) {
  struct Case {
    const char* what;
    std::string lines;
    Outcome outcome;
    // Expected from TimeToResult. Without a result the result's time still counts as 0, giving 0 -
    // 4.333334; without a Playing phase nothing is subtracted, so 1.333333 stays as logged.
    double seconds;
    // What ended each enemy, by name. For a driver destroyed for "core" it is the "by" of the
    // core's killed line, for "wheels" the "by" of the last broken sphere (lava for Enemy2, though
    // the weapon took C1), and for another reason such as "out" the reason itself.
    std::map<std::string, std::string> endedBy;
  };
  const std::vector<Case> cases = {
      {"the weapon kills one core, the other enemy loses its last wheel to lava",
       Start +
           R"({"frame":300,"t":5.0,"type":"broken","what":"sphere","name":"C1","by":"weapon","vehicle":"Enemy1"}
{"frame":310,"t":5.2,"type":"killed","what":"core","by":"weapon","vehicle":"Enemy1"}
{"frame":310,"t":5.2,"type":"broken","what":"sphere","name":"C2","by":"weapon","vehicle":"Enemy1"}
{"frame":310,"t":5.2,"type":"destroyed","what":"driver","name":"Enemy1","why":"core"}
{"frame":400,"t":6.0,"type":"broken","what":"sphere","name":"C1","by":"weapon","vehicle":"Enemy2"}
{"frame":500,"t":8.0,"type":"broken","what":"sphere","name":"C2","by":"lava","vehicle":"Enemy2"}
{"frame":500,"t":8.0,"type":"destroyed","what":"driver","name":"Enemy2","why":"wheels"}
{"frame":500,"t":8.333334,"type":"result","result":"complete","cause":"enemies"}
)",
       Outcome::Won,
       4.0,
       {{"Enemy1", "weapon"}, {"Enemy2", "lava"}}},
      {"an enemy's core on the ground, another ended by a reason of its own",
       Start + R"({"frame":300,"t":5.0,"type":"killed","what":"core","by":"ground","vehicle":"Enemy1"}
{"frame":300,"t":5.0,"type":"destroyed","what":"driver","name":"Enemy1","why":"core"}
{"frame":310,"t":5.2,"type":"destroyed","what":"driver","name":"Enemy2","why":"out"}
{"frame":310,"t":5.2,"type":"result","result":"complete","cause":"enemies"}
)",
       Outcome::Won,
       0.866666,
       {{"Enemy1", "ground"}, {"Enemy2", "out"}}},
      {"the player's core in lava",
       Start + R"({"frame":900,"t":15.333334,"type":"result","result":"failed","cause":"core","by":"lava"}
)",
       Outcome::Lost,
       11.0,
       {}},
      {"a result at 90 s of driving counts",
       Start +
           R"({"frame":5659,"t":94.333334,"type":"result","result":"failed","cause":"wheels","by":"weapon"}
)",
       Outcome::Lost,
       90.0,
       {}},
      {"one a frame later does not",
       Start + R"({"frame":5660,"t":94.350001,"type":"result","result":"complete","cause":"enemies"}
)",
       Outcome::NoResult,
       90.016667,
       {}},
      {"no result at all", Start, Outcome::NoResult, -4.333334, {}},
      {"a loss before driving begins: a vehicle with no body",
       R"({"frame":80,"t":1.333333,"type":"result","result":"failed","cause":"body"}
)",
       Outcome::Lost,
       1.333333,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FightLog log = Read(c.lines);
    // The cut is inclusive and runs from the start of driving: 94.333334 - 4.333334 is 90 and
    // counts, while 94.350001 gives 90.016667 and turns even a "complete" into NoResult.
    EXPECT_EQ(log.Judge(90), c.outcome);
    // The time is reported whether or not the cut accepts the result. The tolerance absorbs the
    // rounding of six-decimal log times yet stays far below the 0.016667 s between the two cases
    // around the cut.
    EXPECT_NEAR(log.TimeToResult(), c.seconds, 1e-5);
    EXPECT_EQ(log.endedBy, c.endedBy);
  }
}

TEST(FightLog, NothingAfterTheResultChangesTheVerdict) {
  // Read stops at the "failed" line, so this rests on Saw returning true there. The later
  // "complete" and the destroyed driver never reach the log, which is why endedBy stays empty.
  const FightLog log =
      Read(Start + R"({"frame":600,"t":10.0,"type":"result","result":"failed","cause":"core","by":"weapon"}
{"frame":601,"t":10.1,"type":"result","result":"complete","cause":"enemies"}
{"frame":602,"t":10.2,"type":"destroyed","what":"driver","name":"Enemy1","why":"core"}
)");
  EXPECT_EQ(log.result, "failed");
  EXPECT_EQ(log.by, "weapon");
  EXPECT_TRUE(log.endedBy.empty());
  // Fatal, because the frame below means something only once a Playing phase was seen.
  ASSERT_TRUE(log.drivingFrom);
  EXPECT_EQ(log.drivingFrame, 259);
}

}  // namespace
