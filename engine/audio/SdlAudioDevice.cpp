// SDL playback device: the only file of the audio layer that knows SDL.
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioError.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(AudioEngine& engine, int bufferFrames) : engine_(engine) {
  if (bufferFrames < 64 || bufferFrames > 16384) {
    throw AudioError("audio device",
                     "buffer of " + std::to_string(bufferFrames) + " frames is outside 64..16384");
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw AudioError("audio device", std::string("SDL audio could not start: ") + SDL_GetError());
  }
  SDL_AudioSpec want{};
  want.freq = AudioEngine::SampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioEngine::Channels;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  // No allowed changes: SDL converts to whatever the hardware needs, so the callback always gets our format.
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw AudioError("audio device", "no playback device could be opened: " + reason +
                                         " (SDL_AUDIODRIVER=dummy gives a silent one)");
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "unknown";
}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing waits for a callback in progress, so the engine is not touched after this returns.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Start() {
  SDL_PauseAudioDevice(device_, 0);
  running_ = true;
}

void SdlAudioDevice::Stop() {
  SDL_PauseAudioDevice(device_, 1);
  running_ = false;
}

std::string SdlAudioDevice::Name() const { return "SDL " + driver_; }

void SdlAudioDevice::Callback(void* user, std::uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  int frames = bytes / static_cast<int>(sizeof(float) * AudioEngine::Channels);
  try {
    self->engine_.Mix(reinterpret_cast<float*>(stream), frames);
  } catch (...) {
    // Nothing may escape into SDL's thread; a block that could not be mixed (out of memory) plays as silence.
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
  }
}

}  // namespace engine
