// Device input handed to the host between frames reaches the game's next frame, edges included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game/GameHost.h"
#include "tests/support/ScratchDir.h"

namespace app {
namespace {

TEST(DeviceInputHost, AKeyPressedBetweenFramesIsSeenAsAPressByTheNextFrame) {
  ScratchDir dir;
  HostOptions o;
  o.headless = true;
  o.dev = true;  // W wins the level on its press
  o.dataDir = (dir / "data").string();
  o.assetsDir = INKDERBY_ASSETS;
  std::vector<std::string> raised;
  {
    GameHost host(o);
    host.AddEventSink([&](const engine::EventLog::Line& line) {
      if (line["type"].get<std::string>() == "event")
        raised.push_back(line["name"].get<std::string>() + "@" + std::to_string(line["frame"].get<long>()));
    });
    host.Boot();
    host.Frame(1.0f / 60);
    host.SetDeviceKey("W", true);
    host.Frame(1.0f / 60);
    host.SetDeviceKey("W", false);
    host.Frame(1.0f / 60);
    host.Shutdown();
  }
  EXPECT_NE(std::find(raised.begin(), raised.end(), "OnComplete@1"), raised.end())
      << ::testing::PrintToString(raised);
}

}  // namespace
}  // namespace app
