// The headless input script: JSON lines, one action per line, each applied on its frame.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/ScreenCoords.h"

namespace app {

/// A position in script pixels: the ScriptScreen reference screen, origin at the top left. It reaches the
/// game's pixels through engine::TopLeftToPixels(p, ScriptScreen, screen), and a recorded pointer comes back
/// through engine::PixelsToTopLeft, exactly, on every screen size.
using ScriptPoint = engine::TopLeftPoint;
/// The screen that script pixels are measured on, whatever the real one is.
inline constexpr engine::Vec2 ScriptScreen{540, 960};

/// What a recorded session was run with, so that its replay can refuse options that would play it
/// differently. Members left out are not checked.
struct ScriptSession {
  std::optional<int> fps;
  std::optional<uint32_t> seed;
  std::optional<bool> dev, tutorial, createEnemy;
  std::optional<std::string> level;
  /// The saved progress the session started from; nothing inside means a first run. When given, the replay
  /// plays on that record in memory and neither reads nor writes the data folder's progress.
  std::optional<std::optional<std::string>> saved;
  /// The player's sound settings entry it started from (nothing inside: none stored), and whether it ran
  /// with --mute; the replay plays with the same, so its log has the same settings lines.
  std::optional<std::optional<std::string>> settings;
  std::optional<bool> mute;
};

struct ScriptAction {
  enum class Kind {
    Click,
    Pointer,
    Drag,
    DragWorld,
    Joystick,
    Chase,
    Key,
    Console,
    TimeScale,
    Quit,
    Screen,
    Stick,
    Session
  } kind;
  long frame = 0;
  int line = 0;
  std::string name;                // click, key, console
  ScriptPoint point{};             // pointer
  bool down = false;               // pointer, key
  bool keyTap = false;             // key without "down": press on this frame, release on the next
  std::vector<engine::Vec3> path;  // drag (z unused) and dragWorld
  int frames = 1;                  // drag duration
  engine::Vec2 joystick{};         // joystick, stick; chase: y is the throttle
  float timeScale = 1;
  engine::Vec2 screen{};  // screen: drawable pixels
  ScriptSession session;
};

/// Parses and validates a whole script up front, so a bad line stops the run before it starts.
/// Errors name the file and line; values that are not finite numbers drop their action with a warning.
class Script {
 public:
  static Script Load(const std::string& path, std::vector<std::string>& warnings);
  static Script Parse(const std::string& text, const std::string& name, std::vector<std::string>& warnings);
  /// Actions in frame order (stable for the same frame).
  const std::vector<ScriptAction>& actions() const { return actions_; }
  /// The session line of a recording, if the script has one.
  const ScriptAction* session() const;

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
