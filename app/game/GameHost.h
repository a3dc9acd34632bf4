// Boots the game scene and runs its frames, headless or in a window; owns the platform services.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game/DesktopControls.h"
#include "app/game/HostOptions.h"
#include "app/game/Recorder.h"
#include "app/game/Script.h"
#include "app/game/ScriptPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/drawing/Challenge.h"

namespace engine {
class KeyValueStore;
class LocalAnalytics;
class DevCommands;
class AudioEngine;
class AudioDevice;
class UiSystem;
}  // namespace engine

namespace game {
class Replays;
class DeveloperOptions;
class EnemyExport;
class GameManager;
class SettingsStore;
class UIMediator;
}  // namespace game

namespace app {

class LiveTuning;

/// Exit codes: 0 played, 1 a runtime failure, 2 bad input (an option, a script line, an asset).
class GameHost {
 public:
  explicit GameHost(HostOptions options);
  ~GameHost();

  /// Opens the data folder, builds the platform services and the scene; throws on bad assets or data.
  void Boot();
  /// One frame: the frame's input (script or device), developer keys, the scene's frame, the audio device.
  void Frame(float seconds);
  bool QuitRequested() const { return player_.QuitRequested(); }
  /// The script is a recorded session (it has a session line).
  bool Replaying() const { return player_.session() != nullptr; }
  /// Frames a headless run plays when --frames is not given: 600, or all of a recorded session (up to its
  /// quit line; one cut short by a crash, with none, to 600 frames past its last line).
  long DefaultFrames() const { return player_.DefaultFrames(); }
  long FrameIndex() const { return long(scene_->time().frame); }
  engine::Scene& scene() { return *scene_; }
  const HostOptions& options() const { return options_; }
  /// Writes the scene dump if asked, then tears the scene down. Throws std::runtime_error, once the scene is
  /// gone, if the dump could not be written.
  void Shutdown();
  std::vector<std::string>& warnings() { return warnings_; }
  /// Applies `action` in the next Frame, after that frame's script lines, exactly as a script line on that
  /// frame would be: a run played this way and recorded as a script replays the same (the soak plays so).
  void Perform(ScriptAction action) { player_.Perform(std::move(action)); }
  /// Why the boot check would refuse `action` (a button or console command this game does not have), or "".
  std::string Refusal(const ScriptAction& action) const;

  /// Device input for windowed runs: pointer in pixels with the origin at the bottom left.
  void SetDevicePointer(engine::Vec2 position, bool held);
  /// The pointer the next frame sees, set by the device or the script, whichever came last.
  engine::Vec2 devicePointer() const { return pointer_; }
  /// A key changed on the device; applied at the start of the next Frame, in call order.
  void SetDeviceKey(const std::string& key, bool held);
  void SetScreenSize(engine::Vec2 pixels);
  engine::Vec2 screenSize() const { return screen_; }
  /// The game controller's left stick this frame (right and up positive); steers as the on-screen joystick.
  void SetDeviceStick(engine::Vec2 stick) { deviceStick_ = stick; }
  /// Whether the window (or the page's tab) has the player's attention. Losing it silences the sound output
  /// at once and, at the next frame, presses the pause as the key `FocusLostKey` would (so a recording
  /// replays the pause); coming back lets the sound through and leaves the game paused.
  /// `lostMeanwhile`: it was lost since the last frame, even if `focused` again (DeviceInput::focusLost).
  void SetDeviceFocus(bool focused, bool lostMeanwhile = false);
  static constexpr const char* FocusLostKey = DesktopControls::FocusLostKey;
  engine::DevCommands& devCommands() { return *devCommands_; }
  /// Runs a developer command the player gave (the console), recording it in a `--record` run. Returns
  /// whether the command is known; throws what the command throws.
  bool RunDevCommand(const std::string& command);
  void SetAudioDevice(std::unique_ptr<engine::AudioDevice> device);
  /// The sound output in use (the silent one headless), or null before Boot.
  engine::AudioDevice* audioDevice() { return audioDevice_.get(); }
  /// Makes the real sound output (windowed runs); the audio engine it needs exists only inside Boot, so set
  /// this before Boot. If it throws, the run plays on the silent device and one warning says why.
  using AudioDeviceFactory = std::function<std::unique_ptr<engine::AudioDevice>(engine::AudioEngine&)>;
  void SetAudioDeviceFactory(AudioDeviceFactory factory) { audioDeviceFactory_ = std::move(factory); }
  /// Receives every event-log line, from the first one written during Boot (tests watch runs with it).
  void AddEventSink(engine::EventLog::Sink sink) { extraSinks_.push_back(std::move(sink)); }
  engine::AudioEngine* audio() { return audio_.get(); }
  /// Receives the text of each challenge the player exports (the page makes a link of it); set before Boot.
  void SetChallengeSink(std::function<void(const std::string&)> sink) { challengeSink_ = std::move(sink); }
  /// The challenge being played (--challenge), or null.
  const game::Challenge* challenge() const { return challenge_ ? &*challenge_ : nullptr; }
  /// The live tuning (configuration editor, file reload); null without --dev.
  LiveTuning* tuning() { return tuning_.get(); }
  /// Looks for changed asset files and reloads them (see LiveTuning::Poll); a failure becomes a warning. The
  /// window calls it twice a second; headless runs only when asked, so a run stays the same frame for frame.
  void PollReload();

 private:
  HostOptions options_;
  std::vector<std::string> warnings_;
  std::unique_ptr<engine::TemplateLibrary> library_;
  void OpenStore();
  void FlushEvents();
  /// A frame of the host while a replay plays: the recorded frames it runs now.
  void ReplayFrames(game::Replays& replays);
  bool inMemory_ = false;  // progress and analytics kept in memory; the data folder is not touched
  void OpenAnalytics();

  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<game::SettingsStore> settings_;  // after the store: stores a last change before it closes
  std::unique_ptr<engine::LocalAnalytics> analytics_;
  std::unique_ptr<engine::DevCommands> devCommands_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<engine::AudioDevice> audioDevice_;
  AudioDeviceFactory audioDeviceFactory_;
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<game::DeveloperOptions> developerOptions_;
  std::unique_ptr<game::EnemyExport> enemyExport_;
  std::unique_ptr<LiveTuning> tuning_;
  ScriptPlayer player_;
  DesktopControls desktop_;
  std::unique_ptr<InputRecorder> recorder_;
  std::ofstream eventsFile_;
  std::ofstream dumpFile_;  // opened at boot, so a place that cannot be written fails before the run
  engine::Vec2 screen_{540, 960};
  engine::Vec2 pointer_{};
  bool pointerHeld_ = false;
  bool replayPressHeld_ = false;  // the pointer as the last frame had it, for a replay's tap
  std::vector<std::pair<std::string, bool>> deviceKeys_;  // device key changes for the next Frame
  engine::Vec2 deviceStick_{};
  bool deviceFocused_ = true;
  std::vector<engine::EventLog::Sink> extraSinks_;
  std::function<void(const std::string&)> challengeSink_;
  std::optional<game::Challenge> challenge_;
  nlohmann::json challenger_;  // its vehicle's template, built before this host's own scene
  /// Reads the challenge and builds its vehicle, before anything of this host's own exists.
  void ReadChallenge();
  /// Puts the challenge's level and vehicle into the template library and its progress over the store.
  void PlaceChallenge();
};

}  // namespace app
