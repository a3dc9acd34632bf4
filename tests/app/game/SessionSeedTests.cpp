// Which seed a run plays with: a window session its own, everything that must replay the same one.
#include <gtest/gtest.h>

#include "app/game/HostOptions.h"

namespace app {
namespace {

TEST(SessionSeed, OnlyAWindowSessionWithoutSeedOrScriptDrawsAFreshOne) {
  struct Case {
    const char* label;
    bool headless;
    const char* script;
    std::optional<uint32_t> given;
    uint32_t seed;
  };
  const Case cases[] = {
      {"a window session", false, "", std::nullopt, 424242},
      {"a window session with --seed", false, "", 9, 9},
      {"a script played in a window", false, "play.jsonl", std::nullopt, 1},
      {"headless", true, "", std::nullopt, 1},
      {"headless with --seed", true, "play.jsonl", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HostOptions o;
    o.headless = c.headless;
    o.script = c.script;
    EXPECT_EQ(SessionSeed(o, c.given, [] { return 424242u; }), c.seed);
  }
}

}  // namespace
}  // namespace app
