// The SDL device with SDL's dummy driver: it opens, its thread pulls from the engine, errors are clear.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/SdlAudioDevice.h"

using namespace engine;

namespace {

// Restores the driver choice after each test so the cases do not leak into one another.
class DriverScope {
 public:
  explicit DriverScope(const char* driver) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DriverScope() {
    if (had_)
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace

TEST(SdlAudioDevice, TheDummyDriverPullsBlocksOnItsOwnThread) {
  DriverScope driver("dummy");
  AudioEngine engine;
  SdlAudioDevice device(engine, 512);
  EXPECT_EQ(device.Name(), "SDL dummy");
  EXPECT_FALSE(device.IsRunning());
  device.Start();
  EXPECT_TRUE(device.IsRunning());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (engine.FramesMixed() < 2048 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(engine.FramesMixed(), 2048);
  device.Stop();
  EXPECT_FALSE(device.IsRunning());
}

TEST(SdlAudioDevice, NoUsableDriverIsAClearError) {
  DriverScope driver("no-such-driver");
  AudioEngine engine;
  try {
    SdlAudioDevice device(engine);
    ADD_FAILURE() << "opened a device with no driver";
  } catch (const AudioError& e) {
    EXPECT_EQ(e.Source(), "audio device");
    EXPECT_FALSE(e.Detail().empty());
  }
  EXPECT_THROW(SdlAudioDevice(engine, 3), AudioError);
}
