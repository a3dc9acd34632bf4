// Headless audio output driven by the host's frame clock.
#include "engine/audio/SilentAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"

namespace engine {

SilentAudioDevice::SilentAudioDevice(AudioEngine& engine) : engine_(engine) {}

void SilentAudioDevice::Start() {
  if (running_) return;
  running_ = true;
  runningSeconds_ = 0.0;
  pulledSinceStart_ = 0;
}

void SilentAudioDevice::Stop() { running_ = false; }

void SilentAudioDevice::Advance(double seconds) {
  if (!running_ || !(seconds > 0.0)) return;
  runningSeconds_ += seconds;
  // The small allowance keeps a sum like 3 x (1/3 s) from landing one frame short through rounding.
  auto due = static_cast<std::int64_t>(std::floor(runningSeconds_ * AudioEngine::SampleRate + 1e-6));
  std::int64_t frames = due - pulledSinceStart_;
  if (frames <= 0) return;
  block_.resize(static_cast<std::size_t>(frames) * AudioEngine::Channels);
  engine_.Mix(block_.data(), static_cast<int>(frames));
  pulledSinceStart_ += frames;
  pulled_ += frames;
}

}  // namespace engine
