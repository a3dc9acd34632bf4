// Plays the headless input script (and the actions a caller performs) into the host, frame by frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/game/Chase.h"
#include "app/game/HostOptions.h"
#include "app/game/Script.h"
#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace app {

class GameHost;

/// The script's state between frames: the line that comes next, a drag under way, the keys tapped last
/// frame, the joystick the script holds. Its lines reach the game as a device's input would, through the
/// host's pointer, stick and screen; errors name the script file and line.
class ScriptPlayer {
 public:
  /// Reads the whole script; throws ScriptError on a bad line.
  void Load(const std::string& path, std::vector<std::string>& warnings);
  /// The loaded script, or null when the run has none.
  const Script* script() const { return script_ ? &*script_ : nullptr; }
  /// The session line of a recording, or null.
  const ScriptAction* session() const { return script_ ? script_->session() : nullptr; }
  /// Frames a headless run plays when --frames is not given (see GameHost::DefaultFrames).
  long DefaultFrames() const;
  /// Refuses a recording made with other options than `options`.
  void CheckSession(const HostOptions& options) const;
  /// Refuses, before the run starts, a line this boot's game would refuse when its frame came.
  void Check(const GameHost& host) const;

  /// Applied in the next Play, after that frame's lines.
  void Perform(ScriptAction action) { performed_.push_back(std::move(action)); }
  /// The start of a frame: releases last frame's taps, moves a drag on, then applies the lines due by this
  /// frame and the performed actions.
  void Play(GameHost& host);
  /// Holds the script's joystick (steady, or a chase's), once the frame's device keys are in.
  void Steer(engine::Scene& scene);
  bool QuitRequested() const { return quit_; }

 private:
  void Apply(GameHost& host, const ScriptAction& a);
  void Click(const ScriptAction& a) const;
  [[noreturn]] void Fail(const ScriptAction& a, const std::string& what) const;

  std::string path_;
  std::optional<Script> script_;
  size_t nextAction_ = 0;
  std::vector<ScriptAction> performed_;
  bool quit_ = false;

  // A drag in progress: the path in screen pixels, one point per frame, released after the last.
  std::vector<engine::Vec2> drag_;
  size_t dragStep_ = 0;
  std::vector<std::string> keysToRelease_;
  std::optional<engine::Vec2> joystick_;
  std::optional<float> chaseThrottle_;  // a "chase" action is steering the joystick, at this throttle
  Chaser chaser_;                       // and this pilot is holding it
};

}  // namespace app
