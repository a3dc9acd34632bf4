// Every level of the configured set is proven to be winnable and losable: a drawing-and-driving script for
// each outcome (tests/scenario/levels/<level>.win.jsonl and .lose.jsonl) is played
// headless with a fixed seed.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/ScenarioFixture.h"

using namespace scenario;

namespace {

namespace fs = std::filesystem;

const fs::path ProofFolder = fs::path(INKDERBY_SOURCE) / "tests" / "scenario" / "levels";
constexpr long MaxFrames = 60 * 150;   // a fight longer than two and a half minutes is no proof
constexpr long FramesAfterResult = 5;  // the result's own frame finishes; the popup is not waited for

std::string Stem(const std::string& level) { return fs::path(level).stem().string(); }

std::string ReadScript(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Proof {
  std::string level;
  std::string outcome;  // "win" or "lose"
};

void PrintTo(const Proof& p, std::ostream* os) { *os << p.level << " " << p.outcome; }

class LevelProof : public ScenarioTest, public ::testing::WithParamInterface<Proof> {};

TEST_P(LevelProof, PlaysToItsOutcome) {
  const Proof& p = GetParam();
  fs::path script = ProofFolder / (Stem(p.level) + "." + p.outcome + ".jsonl");
  ASSERT_TRUE(fs::exists(script)) << "no proof script " << script;
  level_ = p.level;
  long left = FramesAfterResult;
  Events run = RunUntil(ReadScript(script), MaxFrames, false, [&](app::GameHost&, const Events& log) {
    return First(log, "result") && --left == 0;
  });
  const Json* result = First(run, "result");
  ASSERT_NE(result, nullptr) << p.level << ": no result within " << MaxFrames << " frames";
  if (p.outcome == "win") {
    EXPECT_EQ(Field(*result, "result"), "complete") << result->dump();
    EXPECT_EQ(Field(*result, "cause"), "enemies") << result->dump();
  } else {
    EXPECT_EQ(Field(*result, "result"), "failed") << result->dump();
    EXPECT_NE(Field(*result, "cause"), "developer") << result->dump();
  }
  const Json* level = First(run, "level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(Field(*level, "path"), p.level);
}

std::vector<Proof> AllProofs() {
  std::vector<Proof> out;
  for (const auto& l : ConfiguredLevels())
    for (const char* outcome : {"win", "lose"}) out.push_back({l, outcome});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelProof, ::testing::ValuesIn(AllProofs()),
                         [](const ::testing::TestParamInfo<Proof>& param) {
                           return Stem(param.param.level) + "_" + param.param.outcome;
                         });

}  // namespace
