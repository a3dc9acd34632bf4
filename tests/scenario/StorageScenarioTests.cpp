// Where a run's progress, analytics and event log go, and what it does when they cannot be written.
#include <fstream>
#include <iterator>

#include "tests/support/ScenarioFixture.h"

using namespace scenario;
namespace fs = std::filesystem;

TEST_F(ScenarioTest, TheEventLogFileHasEachFramesLinesAsSoonAsTheFrameEnds) {
  // A window's run ends as often by a kill as by a quit; what reached the file before then is what is left.
  app::HostOptions o;
  o.headless = true;
  o.assetsDir = INKDERBY_ASSETS;
  o.dataDir = DataDir();
  o.events = (dir_ / "events.jsonl").string();
  app::GameHost host(o);
  host.Boot();
  host.Frame(1.0f / 60.0f);
  std::ifstream in(o.events);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, text.find('\n')), R"({"frame":0,"t":0.0,"type":"session","seed":1})");
  EXPECT_NE(text.find(R"("type":"level")"), std::string::npos) << text;
  host.Shutdown();
}
