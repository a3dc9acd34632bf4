// Where mixed sound goes: the interface of the output devices.
#pragma once

#include <string>

namespace engine {

/// An output that pulls blocks from an `AudioEngine`. Devices are made stopped; `Start` lets sound through.
/// A device keeps a reference to its engine, so it must be destroyed before the engine.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// Starts pulling from the engine. Calling it on a running device does nothing.
  virtual void Start() = 0;
  /// Stops pulling; sources keep their positions. Calling it on a stopped device does nothing.
  virtual void Stop() = 0;
  virtual bool IsRunning() const = 0;
  /// Called by the host once per frame with the frame's duration. Devices with their own clock (a sound card)
  /// ignore it; the silent device mixes exactly that much time, so a headless run still consumes its sounds.
  virtual void Advance(double seconds) { (void)seconds; }
  /// Short description for logs, e.g. "silent" or "SDL pulseaudio".
  virtual std::string Name() const = 0;
};

}  // namespace engine
