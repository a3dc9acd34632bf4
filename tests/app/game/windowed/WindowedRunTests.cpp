// The game executable in a window on SDL's offscreen driver: a scripted run is deterministic to the pixel,
// and the screenshot options are checked. Skips, saying why, where no OpenGL 3.3 context can be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunCommand.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& png) {
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  return {be32(16), be32(20)};
}

class WindowedRun : public ::testing::Test {
 protected:
  // Runs the game in an offscreen window with a fresh data folder; returns the exit code, output in log_.
  int Run(const std::string& args, const std::string& tag) {
    fs::path data = dir_ / ("data-" + tag), log = dir_ / ("log-" + tag);
    return RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" INKDERBY_EXE
                      "' --assets '" INKDERBY_ASSETS "' --data-dir '" +
                          data.string() + "' " + args,
                      log, log_);
  }
  bool NoContext(int code) const { return NoGlContext(code, log_); }

  ScratchDir dir_;
  std::string log_;
};

TEST_F(WindowedRun, AScriptedRunDrawsTheSameFrameTwice) {
  // Start, draw a frame from the body down to the rear wheel and across to the front one, go, drive.
  fs::path script = dir_ / "play.jsonl";
  std::ofstream(script) << R"({"frame":5,"click":"startPlayButton"}
{"frame":20,"dragWorld":[[0,1.25,0],[0,0.5,-1.15],[0,0.5,1.15]],"frames":40}
{"frame":70,"click":"startGameButton"}
{"frame":250,"joystick":[0.3,1]}
)";
  std::vector<std::string> shots;
  for (const char* tag : {"first", "second"}) {
    fs::path shot = dir_ / (std::string(tag) + ".png");
    int code = Run("--resolution 270x480 --script '" + script.string() + "' --screenshot '" + shot.string() +
                       "' --screenshot-frame 290",
                   tag);
    if (NoContext(code)) GTEST_SKIP() << "no OpenGL 3.3 context on the offscreen driver: " << log_;
    ASSERT_EQ(code, 0) << log_;
    shots.push_back(ReadFile(shot));
  }
  ASSERT_FALSE(shots[0].empty());
  EXPECT_EQ(PngSize(shots[0]), (std::pair<int, int>{270, 480}));
  EXPECT_TRUE(shots[0] == shots[1]) << "the two runs drew different pictures";
}

TEST_F(WindowedRun, AWindowSessionNamesItsSeedInTheEventLogAndTheRecording) {
  // Without --seed the session draws its own (see SessionSeed); with it, it plays the one given.
  for (const char* seed : {"", "--seed 7"}) {
    SCOPED_TRACE(seed);
    const fs::path events = dir_ / "events.jsonl", record = dir_ / "record.jsonl";
    int code = Run("--resolution 270x480 --frames 3 --events '" + events.string() + "' --record '" +
                       record.string() + "' " + seed,
                   "seed");
    if (NoContext(code)) GTEST_SKIP() << "no OpenGL 3.3 context on the offscreen driver: " << log_;
    ASSERT_EQ(code, 0) << log_;
    std::string first, recorded;
    std::getline(std::ifstream(events) >> std::ws, first);
    std::getline(std::ifstream(record) >> std::ws, recorded);
    const auto logged = nlohmann::json::parse(first), session = nlohmann::json::parse(recorded);
    ASSERT_EQ(logged["type"], "session") << first;
    EXPECT_EQ(session["session"]["seed"], logged["seed"]) << recorded;
    if (*seed) {
      EXPECT_EQ(logged["seed"], 7);
    }
  }
}

TEST_F(WindowedRun, AScreenshotNeedsAFrameTheRunReaches) {
  const std::string shot = "--screenshot '" + (dir_ / "x.png").string() + "'";
  const std::pair<std::string, const char*> cases[] = {
      {shot, "--screenshot-frame"},
      {shot + " --frames 5 --screenshot-frame 9", "past the last of --frames 5"},
  };
  int n = 0;
  for (const auto& [args, message] : cases) {
    std::string tag = "bad" + std::to_string(n++);
    EXPECT_EQ(Run(args, tag), 2) << args;
    EXPECT_NE(log_.find(message), std::string::npos) << log_;
    EXPECT_FALSE(fs::exists(dir_ / ("data-" + tag) / "progress.db")) << "stopped before the game started";
  }
}

}  // namespace
