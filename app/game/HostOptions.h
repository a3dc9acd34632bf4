// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

/// The most frames a run plays (--frames) and the latest frame a script line may name: 19 days at 60 frames a
/// second, and far enough below the largest count that a frame plus a run's margin cannot overflow.
constexpr long MaxFrames = 100000000;

struct HostOptions {
  bool headless = false;
  long frames = -1;  // -1: until quit (windowed) or 600 frames (headless)
  int fps = 60;
  std::string script;
  std::string events;  // file, "-" for stdout, empty for none
  std::string dumpScene;
  std::string dataDir;
  std::string assetsDir;
  uint32_t seed = 1;
  bool dev = false;
  int width = 540, height = 960;
  bool fullscreen = false;
  std::string screenshot;
  long screenshotFrame = -1;
  bool tutorial = false;
  bool timing = false;
  /// Turns the drawn vehicle into an enemy when play starts (authoring), whatever the configuration says.
  bool createEnemy = false;
  /// Plays this level template (relative to the assets folder) in place of the configured list.
  std::string level;
  /// Windowed: writes the session's input to this file as a headless script (and plays at a fixed 1/fps).
  std::string record;
  /// Windowed: multisample anti-aliasing samples; -1 chooses from the driver (none on a software renderer).
  int msaa = -1;
  /// Plays this challenge file: its level against the challenger's vehicle, with its seed.
  std::string challenge;
  /// Starts muted, whatever the stored settings say (stored only if the player then changes the settings).
  bool mute = false;
};

/// The seed a run plays with: the one given with --seed; else, for a window session that a person plays (no
/// script), a fresh one from `draw`, so every session's random levels and enemy driving are its own; else 1,
/// so headless runs and scripts replay exactly.
inline uint32_t SessionSeed(const HostOptions& o, std::optional<uint32_t> given,
                            const std::function<uint32_t()>& draw) {
  if (given) return *given;
  if (!o.headless && o.script.empty()) return draw();
  return 1;
}

}  // namespace app
