// The headless input script: JSON lines, one action per line, each applied on its frame.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace app {

struct ScriptAction {
  enum class Kind { Click, Pointer, Drag, DragWorld, Joystick, Chase, Key, Console, TimeScale, Quit } kind;
  long frame = 0;
  int line = 0;
  std::string name;                 // click, key, console
  engine::Vec2 point{};             // pointer (script pixels, origin top left)
  bool down = false;                // pointer, key
  bool keyTap = false;              // key without "down": press on this frame, release on the next
  std::vector<engine::Vec3> path;   // drag (z unused) and dragWorld
  int frames = 1;                   // drag duration
  engine::Vec2 joystick{};          // joystick; chase: y is the throttle
  float timeScale = 1;
};

/// Parses and validates a whole script up front, so a bad line stops the run before it starts.
/// Errors name the file and line; values that are not finite numbers drop their action with a warning.
class Script {
 public:
  static Script Load(const std::string& path, std::vector<std::string>& warnings);
  static Script Parse(const std::string& text, const std::string& name, std::vector<std::string>& warnings);
  /// Actions in frame order (stable for the same frame).
  const std::vector<ScriptAction>& actions() const { return actions_; }

 private:
  std::vector<ScriptAction> actions_;
};

/// The script line (no newline) that reads back as `a`, frame included: how a played run is recorded.
std::string ToScriptLine(const ScriptAction& a);

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace app
