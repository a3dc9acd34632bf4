// The real output: an SDL audio device whose callback thread pulls from the engine.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioEngine;

/// Opens the default SDL playback device at 48 kHz, stereo, 32-bit float (SDL converts if the hardware wants
/// something else). The SDL callback thread calls `AudioEngine::Mix`. Works with `SDL_AUDIODRIVER=dummy`,
/// which opens a device that consumes sound on a timer and plays nothing. Initialises SDL's audio subsystem
/// itself and releases it when destroyed.
class SdlAudioDevice final : public AudioDevice {
 public:
  /// Opens the device, stopped. Throws `AudioError` with SDL's reason if no device can be opened. `engine`
  /// must outlive the device.
  explicit SdlAudioDevice(AudioEngine& engine, int bufferFrames = 1024);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Start() override;
  void Stop() override;
  bool IsRunning() const override { return running_; }
  std::string Name() const override;

 private:
  static void Callback(void* user, std::uint8_t* stream, int bytes);

  AudioEngine& engine_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID, kept as its underlying type so this header needs no SDL
  std::string driver_;
  bool running_ = false;
};

}  // namespace engine
